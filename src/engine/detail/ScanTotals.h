#pragma once
// What the scan of a drawing, or of a part of it, counted: entities by kind, records, what it
// left out. Two parts' totals add up with +=, in file order (the tally keeps first-seen order).

#include <array>
#include <cstdint>

#include "config/ExportConfig.h"
#include "config/NodeTables.h"
#include "engine/BlockFilter.h"
#include "engine/RunSettings.h"

namespace quarrow {

struct ScanTotals {
    std::int32_t Entities = 0;  // exported entities
    std::array<std::int32_t, kKindCount> KindEntities{};
    std::int64_t Records = 0;  // records written
    // Records written per entity kind: an entity's records are written before it is counted,
    // so those since the last count are the counted entity's.
    std::array<std::int64_t, kKindCount> KindRecords{};
    std::int64_t RecordsCounted = 0;    // the part of Records already in KindRecords
    std::int32_t PaperSpace = 0;        // entities of selected kinds left out as paper space
    std::int32_t SectionEntities = 0;   // entities of the section, of any kind (parts not)
    std::int32_t FilteredOut = 0;       // block references the block-name filter rejected
    std::int32_t SeparatorRecords = 0;  // records with a field that holds the field separator
    BlockTally Tally;

    // Counts an exported entity of the kind, with the records written since the last one.
    void CountEntity(EntityKind kind) noexcept {
        const auto k = static_cast<std::size_t>(kind);
        Advance(KindEntities[k]);
        KindRecords[k] += Records - RecordsCounted;
        RecordsCounted = Records;
        Advance(Entities);
    }

    ScanTotals& operator+=(const ScanTotals& later) {
        Entities = WrappingSum(Entities, later.Entities);
        for (std::size_t k = 0; k < KindEntities.size(); ++k) {
            KindEntities[k] = WrappingSum(KindEntities[k], later.KindEntities[k]);
            KindRecords[k] += later.KindRecords[k];
        }
        Records += later.Records;
        RecordsCounted += later.RecordsCounted;
        PaperSpace = WrappingSum(PaperSpace, later.PaperSpace);
        SectionEntities = WrappingSum(SectionEntities, later.SectionEntities);
        FilteredOut = WrappingSum(FilteredOut, later.FilteredOut);
        SeparatorRecords = WrappingSum(SeparatorRecords, later.SeparatorRecords);
        for (const auto& [name, count] : later.Tally.Entries())
            Tally.Add(name, count);
        return *this;
    }
};

}  // namespace quarrow
