#pragma once
// The record sink: one Data-file record per exported point, the data items of the data order,
// each behind its prefix, joined by the field separator; and the header line that names them.
// Three sinks share the writing and differ in what follows it, chosen at compile time so that
// the run pays no test for the others: the Data file, the chunk another thread reads ahead of
// its turn (counter fields left open), and a preview's copy of the records.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigTree.h"
#include "config/NodeTables.h"
#include "detail/DxfText.h"
#include "detail/EntityState.h"
#include "detail/ScanStatus.h"
#include "detail/ScanTotals.h"
#include "detail/Vector3.h"
#include "engine/DataOutput.h"
#include "engine/RunSettings.h"

namespace quarrow {

class RecordCapture;

// The texts of one record, in the writer's fixed order, with the DXF lines of the coordinate
// texts for error messages (0: computed, or not read). A computed point comes as numbers: the
// writer formats them as it would their converted texts (AppendConvertedText).
struct DataRecord {
    std::string_view X, Y, Z;
    std::string_view Handle, Layer, EntityType, BlockName, Text;
    std::int64_t XLine = 0, YLine = 0, ZLine = 0;
    const Vector3* Computed = nullptr;          // when set, X, Y and Z are not read
    std::span<const AttributeText> Attributes;  // a block reference's, in drawing order
    EntityKind Kind = EntityKind::Points;       // MTEXT texts hold their own format codes
    // EntityState::TextsVersion of the entity: what the writer derived from its texts holds
    // while it stays the same.
    std::uint64_t TextsVersion = 0;
};

// A counter field left open by a chunk read ahead of its turn (the counters it would show are
// known only once every earlier line has been read): the field goes at Offset of the chunk's
// output, showing the counter's value at the chunk's start plus Value.
struct CounterHole {
    std::uint32_t Offset = 0;
    std::int32_t Value = 0;
    bool Group = false;  // GroupCounter, else LineCounter
};

// An entity's texts as the plain text mode writes them (UTF-8), converted once per entity.
struct PlainTexts {
    std::string Handle, Layer, BlockName, Text;
    std::vector<AttributeText> Attributes;  // the first AttributeCount are the entity's
    std::size_t AttributeCount = 0;
};

// What every sink shares: the settings, the counters, the output and what the writer derived
// from the entity's texts.
class RecordWriter {
public:
    RecordWriter(const RunSettings& settings, RunCounters& counters, DataOutput& out,
                 ScanTotals& totals, const ErrorSite& site, const TextEncoding& encoding)
        : Settings(settings), Counters(counters), Out(out), Totals(totals), Site(site),
          Encoding(encoding) {}

    const RunSettings& Settings;
    RunCounters& Counters;
    DataOutput& Out;
    ScanTotals& Totals;
    const ErrorSite& Site;
    const TextEncoding Encoding;  // the drawing's (from its header), for the plain text mode

    // After an entity's records: the next entity has the next group number.
    void EntityCounted() noexcept { Advance(Counters.GroupCounter); }

    // Derived from the texts of the entity of TextsVersion; another version redoes them.
    std::uint64_t PlainVersion = ~std::uint64_t(0);
    PlainTexts Plain;
    std::uint64_t SeparatorVersion = ~std::uint64_t(0);
    bool SeparatorInTexts = false;
};

// The Data file: records go to its buffer, which goes to the file when full.
class DataFileSink : public RecordWriter {
public:
    DataFileSink(const RunSettings& settings, RunCounters& counters, DataOutput& out,
                 ScanTotals& totals, const ErrorSite& site, const TextEncoding& encoding,
                 std::string_view dataPath)
        : RecordWriter(settings, counters, out, totals, site, encoding), DataPath(dataPath) {}
    static constexpr bool kLeavesCountersOpen = false;
    std::string DataPath;  // named when writing fails
};

// A chunk read ahead of its turn: its output stays in memory, its line and group counters
// relative to its start and their fields left open.
class ChunkSink : public RecordWriter {
public:
    ChunkSink(const RunSettings& settings, RunCounters& counters, DataOutput& out,
              ScanTotals& totals, const ErrorSite& site, const TextEncoding& encoding,
              std::vector<CounterHole>& holes)
        : RecordWriter(settings, counters, out, totals, site, encoding), Holes(holes) {}
    static constexpr bool kLeavesCountersOpen = true;
    std::vector<CounterHole>& Holes;
};

// A preview: each record is copied as written (see RecordCapture.h); the scan ends once it
// has the records it asked for.
class CaptureSink : public RecordWriter {
public:
    CaptureSink(const RunSettings& settings, RunCounters& counters, DataOutput& out,
                ScanTotals& totals, const ErrorSite& site, const TextEncoding& encoding,
                RecordCapture& capture)
        : RecordWriter(settings, counters, out, totals, site, encoding), Capture(capture) {}
    static constexpr bool kLeavesCountersOpen = false;
    RecordCapture& Capture;
};

// Appends one record and its CR LF and advances the line and sequential counters when
// exported. Fails (nothing appended) when a coordinate, decimals or forced-Z text is not a
// number, or when writing the Data file failed; a preview's sink ends the scan (Full) with the
// last record it asked for.
template <class Sink>
ScanStatus WriteDataRecord(Sink& sink, const DataRecord& record);

extern template ScanStatus WriteDataRecord(DataFileSink&, const DataRecord&);
extern template ScanStatus WriteDataRecord(ChunkSink&, const DataRecord&);
extern template ScanStatus WriteDataRecord(CaptureSink&, const DataRecord&);

// Returns the header line of a run's records: the labels of its fields (the tags of an
// Attributes field) joined by the separator, quoted as the fields are.
std::string BuildHeaderText(const RunSettings& settings);

// Returns true when a text, wherever it stands in a field, can break its record for a CSV
// reader (quoting off): it begins with a double quote, or holds a line break or the separator.
bool TextCanBreakRecord(std::string_view text, std::string_view separator) noexcept;

}  // namespace quarrow
