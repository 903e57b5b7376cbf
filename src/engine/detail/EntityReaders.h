#pragma once
// The entity readers and the kind table that chooses them. A reader is called right after the
// scan read the entity's type (the value of its code-0 pair) and reads the entity's pairs; it
// hands each exported point to the transform stage and counts the entity. It returns right
// after the code line "0" that ends the entity, or at the end of the input; a POLYLINE returns
// after the pair (0, SEQEND), or holds back the type of whatever follows it without one (see
// PairCursor::HoldTypeLine). A paper-space entity is read through and leaves nothing. A code
// line that is no group code ends the reading as the end of the input does (the cursor's
// BadCodeLine says so); a status other than Ok ends the scan.

#include <array>
#include <cstdint>
#include <string_view>

#include "config/NodeTables.h"
#include "detail/DataRecordWriter.h"
#include "detail/EntityState.h"
#include "detail/PairCursor.h"
#include "detail/ScanStatus.h"
#include "detail/ScanTotals.h"
#include "detail/WorldStage.h"
#include "engine/RunSettings.h"

namespace quarrow {

// What a reader works with: the pairs, the entity it fills in, the stage it hands points to.
template <class Sink>
struct EntityReading {
    PairCursor& Pairs;
    EntityState& Entity;
    WorldStage<Sink>& Out;
    const RunSettings& Settings;
    ScanTotals& Totals;
    const ErrorSite& Site;

    // Counts the entity once its records are written.
    void Count(EntityKind kind) {
        Totals.CountEntity(kind);
        Out.EntityCounted();
    }
};

template <class Sink>
using ReaderFunction = ScanStatus (*)(EntityReading<Sink>&);

// The readers, one per shape of entity.
enum class ReaderId : std::uint8_t {
    Point,
    Circle,
    Arc,
    Ellipse,
    Line,
    MText,
    Text,
    LwPolyline,
    Polyline,
    Spline,
    Face,
    Insert,
};

// One row per DXF type and kind: which reader starts on the type, which kind it counts and
// the Entity Type its records show. A POLYLINE is one type of two kinds, split by its flags;
// it is read whatever is selected, so that its VERTEX and SEQEND entities are consumed.
struct KindRow {
    EntityKind Kind;
    std::string_view DxfType;     // the type line, compared untrimmed and case included
    std::string_view RecordType;  // the records' Entity Type
    ReaderId Reader;
    bool ReadUnselected = false;
};

inline constexpr std::array<KindRow, 13> kKindRows = {{
    {EntityKind::Points, "POINT", "POINT", ReaderId::Point},
    {EntityKind::Circles, "CIRCLE", "CIRCLE", ReaderId::Circle},
    {EntityKind::Arcs, "ARC", "ARC", ReaderId::Arc},
    {EntityKind::Ellipses, "ELLIPSE", "ELLIPSE", ReaderId::Ellipse},
    {EntityKind::Lines, "LINE", "LINE", ReaderId::Line},
    {EntityKind::MultiLineText, "MTEXT", "MTEXT", ReaderId::MText},
    {EntityKind::SingleLineText, "TEXT", "TEXT", ReaderId::Text},
    {EntityKind::Polylines2D, "LWPOLYLINE", "LWPOLYLINE", ReaderId::LwPolyline},
    {EntityKind::Polylines2D, "POLYLINE", "2DPOLYLINE", ReaderId::Polyline, true},
    {EntityKind::Polylines3D, "POLYLINE", "3DPOLYLINE", ReaderId::Polyline, true},
    {EntityKind::Splines, "SPLINE", "SPLINE", ReaderId::Spline},
    {EntityKind::Faces3D, "3DFACE", "3DFACE", ReaderId::Face},
    {EntityKind::Blocks, "INSERT", "INSERT", ReaderId::Insert},
}};

// The kind's row for a DXF type (the first row of the kind when the type is not given).
constexpr const KindRow& RowOf(EntityKind kind, std::string_view dxfType = {}) noexcept {
    for (const KindRow& row : kKindRows)
        if (row.Kind == kind && (dxfType.empty() || row.DxfType == dxfType))
            return row;
    return kKindRows[0];
}

// The parts of other entities that come as entities of their own, and the names that end a
// section; none starts a reader.
inline constexpr std::string_view kVertexType = "VERTEX";
inline constexpr std::string_view kSequenceEndType = "SEQEND";
inline constexpr std::string_view kAttributeType = "ATTRIB";
inline constexpr std::string_view kSectionEndType = "ENDSEC";
inline constexpr std::string_view kFileEndType = "EOF";

// The readers of the selected kinds, for one run: the dispatch looks a type line up here.
template <class Sink>
class ReaderTable {
public:
    explicit ReaderTable(const RunSettings& settings);
    // Returns the reader that a type line starts, or null.
    ReaderFunction<Sink> For(std::string_view typeLine) const noexcept {
        for (std::size_t i = 0; i < count_; ++i)
            if (types_[i] == typeLine)
                return readers_[i];
        return nullptr;
    }

private:
    std::array<std::string_view, kKindRows.size()> types_{};
    std::array<ReaderFunction<Sink>, kKindRows.size()> readers_{};
    std::size_t count_ = 0;
};

extern template class ReaderTable<DataFileSink>;
extern template class ReaderTable<ChunkSink>;
extern template class ReaderTable<CaptureSink>;

}  // namespace quarrow
