#include "detail/DataRecordWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "config/NodeTables.h"
#include "config/TextUtil.h"
#include "detail/Check.h"
#include "detail/CoordinateFormat.h"
#include "detail/DxfNumber.h"
#include "detail/RecordCapture.h"

namespace quarrow {
namespace {

// Copies a text to `to` and returns its end. Separators are mostly one byte and prefixes
// mostly empty: those need no call.
char* Put(char* to, std::string_view text) noexcept {
    if (text.size() == 1)
        *to = text[0];
    else if (!text.empty())
        std::memcpy(to, text.data(), text.size());
    return to + text.size();
}

char* PutInt(char* to, std::int32_t value) noexcept {
    return std::to_chars(to, to + kMaxIntLength, value).ptr;
}

// Writes the line or group counter, or leaves its field open when the counters are only
// known relative to the chunk being read (see CounterHole).
template <class Sink>
char* PutCounter(Sink& sink, char* to, std::int32_t value, bool group) {
    if constexpr (!Sink::kLeavesCountersOpen) {
        return PutInt(to, value);
    } else {
        const auto offset = static_cast<std::uint32_t>(to - sink.Out.Buffer().data());
        sink.Holes.push_back({offset, value, group});
        return to;
    }
}

const std::string& Option(const RecordWriter& sink, int node) {
    return sink.Settings.Config.DataOptions[static_cast<std::size_t>(node)];
}

// Writes coordinate `axis` (0 X, 1 Y, 2 Z) of the record at `to`; returns its end, or nullptr
// with `failure` naming the text that did not convert.
char* PutCoordinate(const RecordWriter& sink, char* to, const DataRecord& record, int axis,
                    ScanStatus& failure) {
    static constexpr DataNode kDecimalsNodes[] = {DataNode::XDecimals, DataNode::YDecimals,
                                                  DataNode::ZDecimals};
    static constexpr DataNode kAxisNodes[] = {DataNode::X, DataNode::Y, DataNode::Z};
    const CoordinateOptions& options = sink.Settings.Coordinates;
    const std::size_t a = static_cast<std::size_t>(axis);
    if (!options.DecimalsRead[a]) {
        failure = ConversionError(sink.Site, Option(sink, int(kDecimalsNodes[a])), -1,
                                  std::string(kDataNodes[std::size_t(kAxisNodes[a])].Label) +
                                      ", \"Decimals :\"",
                                  NumberKind::Integer);
        return nullptr;
    }
    const int decimals = options.Decimals[a];
    if (axis == 2 && options.ZForced) {
        if (!options.ZForcedRead) {
            failure = ConversionError(sink.Site, Option(sink, int(DataNode::ZForce)), -1,
                                      "Z (Elevation) coordinate, \"Force to :\"");
            return nullptr;
        }
        return Put(to, options.ZForcedField);
    }
    if (record.Computed != nullptr) {
        const Vector3& p = *record.Computed;
        const double value = axis == 0 ? p.X : axis == 1 ? p.Y : p.Z;
        if (char* end = WriteComputedCoordinate(to, value, decimals))
            return end;
        // Readers refuse values that are not finite; their text ("INF") would not read back.
        failure = ConversionError(sink.Site,
                                  std::isnan(value) ? "NAN"
                                  : value < 0       ? "-INF"
                                                    : "INF",
                                  0, "computed coordinate");
        return nullptr;
    }
    const std::string_view text = axis == 0 ? record.X : axis == 1 ? record.Y : record.Z;
    if (char* end = WriteCoordinateText(to, text, decimals))
        return end;
    static constexpr std::string_view kWhat[] = {"X coordinate", "Y coordinate", "Z coordinate"};
    const std::int64_t line = axis == 0 ? record.XLine : axis == 1 ? record.YLine : record.ZLine;
    failure = ConversionError(sink.Site, text, line, kWhat[a]);
    return nullptr;
}

// Returns true when the texts are equal without regard to ASCII letter case.
bool SameTag(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// Writes an Attributes field: the value of the first attribute with the field's tag, or every
// attribute as TAG=value joined by "; ".
char* PutAttributes(char* to, const RunSettings& settings, const RecordField& field,
                    std::span<const AttributeText> attributes) noexcept {
    if (field.Attribute >= 0) {
        const std::string_view tag = settings.AttributeTags[std::size_t(field.Attribute)];
        for (const AttributeText& a : attributes)
            if (SameTag(a.Tag, tag))
                return Put(to, a.Value);
        return to;
    }
    bool first = true;
    for (const AttributeText& a : attributes) {
        if (!first)
            to = Put(to, "; ");
        first = false;
        to = Put(to, a.Tag);
        *to++ = '=';
        to = Put(to, a.Value);
    }
    return to;
}

// The room an Attributes field takes at most: every attribute as TAG=value with "; ".
std::size_t AttributesRoom(std::span<const AttributeText> attributes) noexcept {
    std::size_t room = 0;
    for (const AttributeText& a : attributes)
        room += a.Tag.size() + a.Value.size() + 3;
    return room;
}

// Returns true when the field's end and the separator after it make a separator that starts
// inside the field ("a-" before "--" reads as "a" and "-...").
bool SeparatorAcrossEnd(std::string_view field, std::string_view separator) noexcept {
    for (std::size_t k = 1; k < separator.size() && k <= field.size(); ++k)
        if (field.substr(field.size() - k) == separator.substr(0, k) &&
            separator.substr(k) == separator.substr(0, separator.size() - k))
            return true;
    return false;
}

// Returns true when the field holds the separator, or makes one with the separator after it.
bool SeparatorInside(std::string_view field, std::string_view separator) noexcept {
    if (separator.empty())
        return false;
    return field.find(separator) != std::string_view::npos || SeparatorAcrossEnd(field, separator);
}

// Returns true when a field must be quoted to be read back as one field (quoting on): it
// holds a quote, a line break or the separator.
bool NeedsQuotes(std::string_view field, std::string_view separator) noexcept {
    return field.find_first_of("\"\r\n") != std::string_view::npos ||
           SeparatorInside(field, separator);
}

// Returns true when a field would break its record for a CSV reader (quoting off): it holds
// a line break or the separator, or begins with a quote. A quote further on is read as it is.
bool BreaksRecord(std::string_view field, std::string_view separator) noexcept {
    return TextCanBreakRecord(field, separator) || SeparatorAcrossEnd(field, separator);
}

// Puts the field at [start, end) between double quotes, doubling those inside (the room for
// it was measured); returns its new end and the number of quotes doubled.
char* QuoteField(char* start, char* end, std::size_t& quotes) noexcept {
    quotes = 0;
    for (const char* c = start; c != end; ++c)
        quotes += *c == '"';
    char* to = end + quotes + 2;
    char* const newEnd = to;
    *--to = '"';
    for (char* from = end; from != start;) {
        const char c = *--from;
        *--to = c;
        if (c == '"')
            *--to = '"';
    }
    *--to = '"';
    return newEnd;
}

// The record with its texts in plain UTF-8, converted once per entity.
DataRecord PlainRecord(RecordWriter& sink, const DataRecord& record) {
    PlainTexts& plain = sink.Plain;
    if (sink.PlainVersion != record.TextsVersion) {
        const TextEncoding& encoding = sink.Encoding;
        // In names, %% and ^ are part of the name: only the encoding and \U+ escapes count.
        const auto name = [&](std::string_view raw, std::string& out) {
            out.clear();
            AppendPlainName(raw, encoding, out);
        };
        const auto convert = [&](std::string_view raw, std::string& out) {
            out.clear();
            AppendPlainText(raw, encoding, out);
        };
        name(record.Handle, plain.Handle);
        name(record.Layer, plain.Layer);
        name(record.BlockName, plain.BlockName);
        plain.Text.clear();
        if (record.Kind == EntityKind::MultiLineText)
            AppendPlainMText(record.Text, encoding, plain.Text);
        else
            AppendPlainText(record.Text, encoding, plain.Text);
        if (plain.Attributes.size() < record.Attributes.size())
            plain.Attributes.resize(record.Attributes.size());
        for (std::size_t i = 0; i < record.Attributes.size(); ++i) {
            name(record.Attributes[i].Tag, plain.Attributes[i].Tag);
            convert(record.Attributes[i].Value, plain.Attributes[i].Value);
        }
        plain.AttributeCount = record.Attributes.size();
        sink.PlainVersion = record.TextsVersion;
    }
    DataRecord converted = record;
    converted.Handle = plain.Handle;
    converted.Layer = plain.Layer;
    converted.BlockName = plain.BlockName;
    converted.Text = plain.Text;
    converted.Attributes =
        std::span<const AttributeText>(plain.Attributes.data(), plain.AttributeCount);
    return converted;
}

// Returns true when a text of the entity can break its field (quoting off; the separator is
// then one byte, see ChooseSeparatorCheck): it holds the separator or a line break, or begins
// with a quote. Looked at once per entity; the fields are only looked at one by one then.
bool TextCanBreak(std::string_view text, char separator) noexcept {
    if (text.empty())
        return false;
    if (text.front() == '"')
        return true;
    for (const char c : text)
        if (c == separator || c == '\r' || c == '\n')
            return true;
    return false;
}

[[gnu::noinline]] bool EntityTextsCanBreak(RecordWriter& sink, const DataRecord& record) {
    const RecordLayout& layout = sink.Settings.Layout;
    const char separator = sink.Settings.Separator.empty() ? '\n' : sink.Settings.Separator[0];
    const std::string_view texts[] = {record.EntityType, record.Layer, record.Handle,
                                      record.BlockName, record.Text};
    bool canBreak = false;
    for (std::size_t i = 0; i < 5; ++i)
        if (layout.Uses[i] > 0 && TextCanBreak(texts[i], separator))
            canBreak = true;
    if (layout.Uses[5] > 0)
        for (const AttributeText& a : record.Attributes)
            if (TextCanBreak(a.Tag, separator) || TextCanBreak(a.Value, separator))
                canBreak = true;
    sink.SeparatorInTexts = canBreak;
    sink.SeparatorVersion = record.TextsVersion;
    return canBreak;
}

// How a record's fields are quoted.
enum class Quoting {
    All,       // quoting on: every field that needs it to be read back (RFC 4180)
    Breaking,  // quoting off: the fields that would break the record, the record counted
    None,      // quoting off, and no field of this record can break it
};

// The writer, compiled apart for each quoting so that the common run pays no test per field.
template <Quoting Quote, class Sink>
ScanStatus WriteRecord(Sink& sink, const DataRecord& record) {
    const RunSettings& settings = sink.Settings;
    const RecordLayout& layout =
        Quote == Quoting::Breaking ? settings.QuotedLayout : settings.Layout;
    // Room for the longest record these texts can make, so that the pieces are written
    // through a pointer without a check each; nothing counts until Commit.
    const std::size_t room =
        layout.FixedRoom + layout.Uses[0] * record.EntityType.size() +
        layout.Uses[1] * record.Layer.size() + layout.Uses[2] * record.Handle.size() +
        layout.Uses[3] * record.BlockName.size() + layout.Uses[4] * record.Text.size() +
        (layout.Uses[5] > 0 ? layout.Uses[5] * AttributesRoom(record.Attributes) : 0);
    char* p = sink.Out.Room(room);
    char* const start = p;
    const std::string_view separator = settings.Separator;
    RunCounters& counters = sink.Counters;
    ScanStatus failure;
    bool first = true;
    bool quotedAny = false;  // Breaking: a field was quoted
    for (const RecordField& field : settings.Fields) {
        if (!first)
            p = Put(p, separator);
        first = false;
        char* const fieldStart = p;
        p = Put(p, field.Prefix);
        switch (field.Item) {
        case DataItem::LineNumber:
            p = PutCounter(sink, p, counters.LineCounter, false);
            Advance(counters.LineCounter);
            break;
        case DataItem::X: p = PutCoordinate(sink, p, record, 0, failure); break;
        case DataItem::Y: p = PutCoordinate(sink, p, record, 1, failure); break;
        case DataItem::Z: p = PutCoordinate(sink, p, record, 2, failure); break;
        case DataItem::EntityType: p = Put(p, record.EntityType); break;
        case DataItem::EntityLayer: p = Put(p, record.Layer); break;
        case DataItem::EntityHandle: p = Put(p, record.Handle); break;
        case DataItem::BlockName: p = Put(p, record.BlockName); break;
        case DataItem::TextString: p = Put(p, record.Text); break;
        case DataItem::Label: p = Put(p, settings.LabelText); break;
        case DataItem::SequentialNumber:
            p = PutInt(p, counters.SequentialCounter);
            Advance(counters.SequentialCounter);
            break;
        case DataItem::GroupNumber: p = PutCounter(sink, p, counters.GroupCounter, true); break;
        case DataItem::Attributes: p = PutAttributes(p, settings, field, record.Attributes); break;
        }
        if (p == nullptr)
            return failure;  // nothing committed: the record is not written
        if constexpr (Quote != Quoting::None) {
            // A line or group counter may be a field left open for later (CounterHole): its
            // quotes are decided without its digits, by its prefix and the separator alone.
            const bool counter =
                field.Item == DataItem::LineNumber || field.Item == DataItem::GroupNumber;
            const std::string_view written(fieldStart, std::size_t(p - fieldStart));
            bool needs = false;
            if constexpr (Quote == Quoting::All)
                needs = counter ? settings.QuoteCounters || NeedsQuotes(field.Prefix, separator)
                                : NeedsQuotes(written, separator);
            else
                needs = counter ? field.CounterBreaks : BreaksRecord(written, separator);
            if (needs) {
                std::size_t quotes = 0;
                p = QuoteField(fieldStart, p, quotes);
                if constexpr (Sink::kLeavesCountersOpen)
                    if (counter)
                        sink.Holes.back().Offset += std::uint32_t(1 + quotes);
                quotedAny = true;
            }
        }
    }
    if (Quote == Quoting::Breaking && quotedAny)
        Advance(sink.Totals.SeparatorRecords);
    *p++ = '\r';
    *p++ = '\n';
    // The room was measured for the longest record these texts make.
    QUARROW_CHECK(std::size_t(p - start) <= room);
    sink.Out.Commit(p);
    ++sink.Totals.Records;
    if constexpr (std::is_same_v<Sink, CaptureSink>) {
        if (!sink.Capture.Take(record, {start, std::size_t(p - start) - 2}))
            return ScanStatus::RecordsTaken();  // the preview has its records: the scan ends
    } else if constexpr (std::is_same_v<Sink, DataFileSink>) {
        if (!sink.Out.FlushIfFull())
            return ScanStatus::Failure("Cannot write Data file \"" + sink.DataPath +
                                       "\": " + sink.Out.ErrorText());
    }
    return {};
}

}  // namespace

namespace {

template <class Sink>
ScanStatus WriteQuotedAsConfigured(Sink& sink, const DataRecord& record) {
    const RunSettings& settings = sink.Settings;
    if (settings.Config.QuoteFields)
        return WriteRecord<Quoting::All>(sink, record);
    switch (settings.Separators) {
    case SeparatorCheck::None: break;
    case SeparatorCheck::Texts:
        // The texts are those of the entity: looked at once per entity, not per point.
        if (sink.SeparatorVersion == record.TextsVersion ? sink.SeparatorInTexts
                                                         : EntityTextsCanBreak(sink, record))
            return WriteRecord<Quoting::Breaking>(sink, record);
        break;
    case SeparatorCheck::EveryField: return WriteRecord<Quoting::Breaking>(sink, record);
    }
    return WriteRecord<Quoting::None>(sink, record);
}

}  // namespace

template <class Sink>
ScanStatus WriteDataRecord(Sink& sink, const DataRecord& asRead) {
    if (sink.Settings.Config.Text == TextMode::PlainUtf8)
        return WriteQuotedAsConfigured(sink, PlainRecord(sink, asRead));
    return WriteQuotedAsConfigured(sink, asRead);
}

template ScanStatus WriteDataRecord(DataFileSink&, const DataRecord&);
template ScanStatus WriteDataRecord(ChunkSink&, const DataRecord&);
template ScanStatus WriteDataRecord(CaptureSink&, const DataRecord&);

bool TextCanBreakRecord(std::string_view text, std::string_view separator) noexcept {
    return (!text.empty() && text.front() == '"') ||
           text.find_first_of("\r\n") != std::string_view::npos ||
           (!separator.empty() && text.find(separator) != std::string_view::npos);
}

std::string BuildHeaderText(const RunSettings& settings) {
    std::string text;
    bool first = true;
    for (const RecordField& field : settings.Fields) {
        if (!first)
            text += settings.Separator;
        first = false;
        std::string_view label = kDataNodes[static_cast<std::size_t>(field.Item)].Label;
        if (field.Attribute >= 0)
            label = settings.AttributeTags[std::size_t(field.Attribute)];
        // Quoting off, a label that would break the header line is quoted as a value is.
        if (settings.Config.QuoteFields ? NeedsQuotes(label, settings.Separator)
                                        : BreaksRecord(label, settings.Separator)) {
            const std::size_t at = text.size();
            text.resize(at + 2 * label.size() + 2);
            std::memcpy(text.data() + at, label.data(), label.size());
            std::size_t quotes = 0;
            char* end = QuoteField(text.data() + at, text.data() + at + label.size(), quotes);
            text.resize(std::size_t(end - text.data()));
        } else {
            text += label;
        }
    }
    return text;
}

}  // namespace quarrow
