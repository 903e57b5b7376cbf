#pragma once
// The scan's dispatch loop, shared by the scan of a whole file and by the chunks another thread
// reads ahead of their turn, and the pipeline it drives: pair cursor -> reader (chosen by the
// kind table) -> transform stage -> record sink.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "detail/DataRecordWriter.h"
#include "detail/EntityReaders.h"
#include "detail/EntityState.h"
#include "detail/PairCursor.h"
#include "detail/ScanStatus.h"
#include "detail/ScanTotals.h"
#include "detail/WorldStage.h"
#include "engine/RunObserver.h"

namespace quarrow {

// What stays the same for every part of one file's scan.
struct DispatchSetup {
    const std::atomic<bool>& CancelRequested;
    RunObserver* Observer = nullptr;   // null: no progress reports
    std::int32_t SequentialStart = 0;  // converted once, when the section was found
};

// Where a part of the scan stops early.
struct DispatchLimits {
    // The loop stops before reading a line that starts at or after this offset.
    std::uint64_t StopAt = std::numeric_limits<std::uint64_t>::max();
    // The loop gives up once the output and its open counter fields take more bytes.
    std::size_t OutputCap = std::numeric_limits<std::size_t>::max();
    // The loop gives up once this is set (may be null).
    const std::atomic<bool>* Abandon = nullptr;
};

enum class DispatchEnd {
    Stopped,       // at StopAt
    InputEnded,    // every line read before the section's end (or the source failed: see
                   // DxfLineReader::Failed)
    EntityCut,     // a reader failed in the entity that the end of the input cuts
    SectionEnded,  // at the pair (0, ENDSEC) or (0, EOF): nothing after it is read
    Canceled,      // CancelRequested
    Abandoned,     // Abandon was set or the output outgrew OutputCap
    Failed,        // a run-ending error, in the pipeline's Failure
    NotDxf,        // a code line that is no group code, at the cursor's BadCodeLine
    Full,          // a preview has the records it asked for
};

// The stages one thread's scan runs through, for one sink.
template <class Sink>
class ScanPipeline {
public:
    ScanPipeline(PairCursor& pairs, Sink& sink, ScanTotals& totals, ErrorSite& site)
        : Pairs(pairs), Out(sink),
          Stage(sink, Entity), Reading{pairs, Entity, Stage, sink.Settings, totals, site},
          Readers(sink.Settings) {
        site.EntityLine = &Entity.Line;
    }
    ScanPipeline(const ScanPipeline&) = delete;
    ScanPipeline& operator=(const ScanPipeline&) = delete;

    PairCursor& Pairs;
    Sink& Out;
    EntityState Entity;
    WorldStage<Sink> Stage;
    EntityReading<Sink> Reading;
    const ReaderTable<Sink> Readers;
    ScanStatus Failure;  // DispatchEnd::Failed: why
};

// Reads the pairs of the cursor and hands every entity (a pair of code 0) of a selected type
// to its reader, up to the pair (0, ENDSEC) or (0, EOF). Starts where the cursor stands (before
// a code line, or before the value of a code-0 pair) and leaves it where it stopped.
template <class Sink>
[[nodiscard]] DispatchEnd RunDispatchLoop(ScanPipeline<Sink>& scan, const DispatchSetup& setup,
                                          const DispatchLimits& limits = {});

extern template DispatchEnd RunDispatchLoop(ScanPipeline<DataFileSink>&, const DispatchSetup&,
                                            const DispatchLimits&);
extern template DispatchEnd RunDispatchLoop(ScanPipeline<ChunkSink>&, const DispatchSetup&,
                                            const DispatchLimits&);
extern template DispatchEnd RunDispatchLoop(ScanPipeline<CaptureSink>&, const DispatchSetup&,
                                            const DispatchLimits&);

}  // namespace quarrow
