#pragma once
// The transform stage between the readers and the record sink: a reader hands on each point
// in its entity's own coordinates (its OCS, or world coordinates as written), the stage maps
// it to world coordinates and gives the sink the record, with the entity's texts. A point kept
// as the drawing's own texts that needs no mapping reaches the sink as those texts, so that
// its digits are written as they stand.

#include <cmath>
#include <string>

#include "detail/DataRecordWriter.h"
#include "detail/EntityState.h"
#include "detail/ScanStatus.h"
#include "detail/Vector3.h"

namespace quarrow {

template <class Sink>
class WorldStage {
public:
    WorldStage(Sink& sink, const EntityState& entity) noexcept : sink_(sink), entity_(entity) {}

    Sink& Output() noexcept { return sink_; }

    // The entity's points from here on are in the OCS of this extrusion direction.
    void SetExtrusion(const Vector3& extrusion) noexcept { ocs_ = OcsTransform(extrusion); }
    // A new entity: its points are world coordinates until it says otherwise.
    void StartEntity() noexcept { ocs_ = World(); }

    // A computed point; the writer formats it as it would its converted text.
    ScanStatus Point(Vector3 p) {
        ocs_.Apply(p);
        // Huge values in an extrusion or a scale can overflow; say so rather than write "INF".
        const double values[] = {p.X, p.Y, p.Z};
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(values[i])) [[unlikely]]
                return OutOfRange(i);
        DataRecord record = EntityRecord();
        record.Computed = &p;
        return WriteDataRecord(sink_, record);
    }

    // A point in world coordinates kept as the drawing's own texts.
    ScanStatus KeptPoint(const KeptText& x, const KeptText& y, const KeptText& z) {
        DataRecord record = EntityRecord();
        record.X = x.Text;
        record.Y = y.Text;
        record.Z = z.Text;
        record.XLine = x.Line;
        record.YLine = y.Line;
        record.ZLine = z.Line;
        return WriteDataRecord(sink_, record);
    }

    // After an entity's records, when it is counted: the next one has the next group number.
    void EntityCounted() noexcept { sink_.EntityCounted(); }

private:
    DataRecord EntityRecord() const noexcept {
        DataRecord record;
        record.Handle = entity_.HandleText();
        record.Layer = entity_.LayerText();
        record.EntityType = entity_.RecordType;
        record.BlockName = entity_.BlockName;
        record.Text = entity_.Text;
        record.Attributes = entity_.AttributeList();
        record.Kind = entity_.Kind;
        record.TextsVersion = entity_.TextsVersion;
        return record;
    }

    [[gnu::noinline]] ScanStatus OutOfRange(int axis) const {
        return ScanStatus::Failure("Error in DXF file \"" + std::string(sink_.Site.DxfPath) +
                                   "\", line " + std::to_string(entity_.Line) + ": the " +
                                   "XYZ"[axis] + " coordinate computed for the " +
                                   std::string(entity_.RecordType) +
                                   " that starts at this line is out of range.");
    }

    static const OcsTransform& World() noexcept {
        static const OcsTransform world(Vector3{0.0, 0.0, 1.0});
        return world;
    }

    Sink& sink_;
    const EntityState& entity_;
    OcsTransform ocs_ = World();
};

}  // namespace quarrow
