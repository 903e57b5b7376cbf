#include "detail/EntityReaders.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

#include "config/NodeTables.h"
#include "config/TextUtil.h"
#include "detail/DataRecordWriter.h"
#include "detail/DxfNumber.h"
#include "detail/PairCursor.h"
#include "detail/Trig.h"

namespace quarrow {
namespace {

// Called with a conversion error. While the entity's space is undecided the error is only kept
// (the first one), in paper space it is dropped; otherwise the run ends, on the earliest error
// of the entity.
ScanStatus ConversionFailed(EntityState& entity, ScanStatus error) {
    EntitySpace& space = entity.Space;
    if (space.Paper)
        return {};
    if (!space.Decided) {
        if (!space.HasDeferred) {
            space.Deferred = std::move(error);
            space.HasDeferred = true;
        }
        return {};
    }
    if (space.HasDeferred)
        return std::move(space.Deferred);
    return error;
}

enum class Space { Model, Paper, Failed };

// Ends the entity's undecided stretch (at the end of its pairs, or of a POLYLINE's header): a
// paper-space entity is counted when `counted`, a kept error ends the run now (in `failure`).
Space DecideSpace(EntityState& entity, ScanTotals& totals, ScanStatus& failure,
                  bool counted = true) {
    EntitySpace& space = entity.Space;
    space.Decided = true;
    if (space.Paper) {
        if (counted)
            Advance(totals.PaperSpace);
        return Space::Paper;
    }
    if (space.HasDeferred) {
        failure = std::move(space.Deferred);
        space.HasDeferred = false;
        return Space::Failed;
    }
    return Space::Model;
}

// The reading of one entity's pairs, with the conversions every reader shares.
template <class Sink>
class Reading {
public:
    explicit Reading(EntityReading<Sink>& r) noexcept : r_(r) {}

    // Reads the next pair, following the groups that say whether the entity is in paper space.
    [[gnu::always_inline]] PairStatus Next(Pair& pair) noexcept {
        const PairStatus status = r_.Pairs.Next(pair);
        if (status == PairStatus::Pair) {
            EntitySpace& space = r_.Entity.Space;
            if (pair.Code == 10)
                space.Decided = true;
            else if (pair.Code == 67 && !space.Decided && IsOne(pair.Value))
                space.Paper = true;
        }
        return status;
    }

    [[gnu::always_inline]] ScanStatus ToDouble(const Pair& pair, double& value,
                                               std::string_view what) {
        if (ParseDxfDouble(pair.Value, value)) [[likely]]
            return {};
        return ConversionFailed(r_.Entity, ConversionError(r_.Site, pair.Value, pair.Line, what));
    }
    [[gnu::always_inline]] ScanStatus ToDouble(const KeptNumber& kept, double& value,
                                               std::string_view what) {
        if (!kept.Converted) [[unlikely]]
            return ConversionFailed(r_.Entity,
                                    ConversionError(r_.Site, kept.BadText, kept.Line, what));
        value = kept.Value;
        return {};
    }
    ScanStatus ToInt(const Pair& pair, std::int32_t& value, std::string_view what) {
        if (ParseDxfInt32(pair.Value, value)) [[likely]]
            return {};
        return ConversionFailed(
            r_.Entity, ConversionError(r_.Site, pair.Value, pair.Line, what, NumberKind::Integer));
    }

    // Stores the handle and the layer, the two groups every reader keeps.
    [[gnu::always_inline]] bool KeepHandleOrLayer(const Pair& pair) {
        EntityState& entity = r_.Entity;
        if (pair.Code == 5) {
            entity.Handle.assign(pair.Value);
            entity.HasHandle = true;
        } else if (pair.Code == 8) {
            entity.Layer.assign(pair.Value);
            entity.HasLayer = true;
        } else {
            return false;
        }
        // A SPLINE may name them between its points.
        r_.Entity.TextsChanged();
        return true;
    }

    // Reads the extrusion groups 210, 220 and 230; sets matched when the pair was one of them.
    [[gnu::always_inline]] ScanStatus KeepExtrusion(const Pair& pair, Vector3& n, bool& matched) {
        matched = true;
        switch (pair.Code) {
        case 210: return ToDouble(pair, n.X, "extrusion X");
        case 220: return ToDouble(pair, n.Y, "extrusion Y");
        case 230: return ToDouble(pair, n.Z, "extrusion Z");
        default: matched = false; return {};
        }
    }

    // Reads groups 10, 20 and 30 into a point converted as read.
    [[gnu::always_inline]] ScanStatus KeepPoint(const Pair& pair, Vector3& p, bool& matched) {
        matched = true;
        switch (pair.Code) {
        case 10: return ToDouble(pair, p.X, "X coordinate");
        case 20: return ToDouble(pair, p.Y, "Y coordinate");
        case 30: return ToDouble(pair, p.Z, "Z coordinate");
        default: matched = false; return {};
        }
    }

    // Decides the entity's space after its pairs; returns true when reading must stop there
    // (paper space, or an error kept from before the decision, then in `result`).
    bool StopAfterPairs(ScanStatus& result, bool counted = true) {
        return DecideSpace(r_.Entity, r_.Totals, result, counted) != Space::Model;
    }
    Space Decide(ScanStatus& failure, bool counted) {
        return DecideSpace(r_.Entity, r_.Totals, failure, counted);
    }

private:
    EntityReading<Sink>& r_;
};

// Starts the entity's reading: no handle, layer or texts yet.
template <class Sink>
void StartEntity(EntityReading<Sink>& r, EntityKind kind) {
    r.Entity.Start(kind, RowOf(kind).RecordType);
    r.Out.StartEntity();
}

// Removes the text's leading and trailing blanks and control characters in place.
void TrimInPlace(std::string& text) {
    const std::string_view kept = TrimText(text);
    const std::size_t begin = std::size_t(kept.data() - text.data());
    text.erase(begin + kept.size());
    text.erase(0, begin);
}

}  // namespace

// Every reader below leaves its pair loop on the entity's closing "0" and also at the end of
// the input, where it ends as a complete one would; the scan then refuses the whole drawing as
// cut short, so those records never reach a Data file. An entity in paper space is read
// through, converting nothing, and leaves no record, count or group number.

namespace {

template <class Sink>
ScanStatus ReadPoint(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Points);
    auto& k = r.Entity.Kept;
    k[0].Clear();
    k[1].Clear();
    k[2].SetZero();
    Pair pair;
    while (in.Next(pair) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        switch (pair.Code) {
        case 10: k[0].Set(pair.Value, pair.Line); break;
        case 20: k[1].Set(pair.Value, pair.Line); break;
        case 30: k[2].Set(pair.Value, pair.Line); break;
        default: break;  // thickness, extrusion and angle do not move the exported location
        }
    }
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    QUARROW_TRY(r.Out.KeptPoint(k[0], k[1], k[2]));
    r.Count(EntityKind::Points);
    return {};
}

// The shape of CIRCLE, ELLIPSE, TEXT and MTEXT: one point, optionally in OCS, optional text.
enum class TextGroups { None, LastGroup1, Groups1And3 };

template <class Sink>
ScanStatus ReadOnePointEntity(EntityReading<Sink>& r, bool ocs, TextGroups textGroups,
                              EntityKind kind) {
    Reading<Sink> in(r);
    StartEntity(r, kind);
    std::string& text = r.Entity.Text;
    Vector3 p;
    Vector3 n{0.0, 0.0, 1.0};
    bool embedded = false;  // MTEXT: past group 101, the embedded object (columns) starts
    Pair pair;
    while (in.Next(pair) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || embedded || in.KeepHandleOrLayer(pair))
            continue;
        bool matched = false;
        QUARROW_TRY(in.KeepPoint(pair, p, matched));
        if (matched)
            continue;
        if (ocs)
            QUARROW_TRY(in.KeepExtrusion(pair, n, matched));
        if (matched)
            continue;
        if (textGroups == TextGroups::LastGroup1 && pair.Code == 1) {
            text.assign(pair.Value);
        } else if (textGroups == TextGroups::Groups1And3) {
            // Chunks joined as written: a blank that ends a chunk separates two words.
            if (pair.Code == 1 || pair.Code == 3)
                text.append(pair.Raw);
            else if (pair.Code == 101)
                embedded = true;  // its own 10/20/30 are no insertion point
        }
        // Radius, axes, heights, styles and the rest are not exported.
    }
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    if (textGroups == TextGroups::Groups1And3)
        TrimInPlace(text);
    r.Out.SetExtrusion(n);
    QUARROW_TRY(r.Out.Point(p));
    r.Count(kind);
    return {};
}

template <class Sink>
ScanStatus ReadCircle(EntityReading<Sink>& r) {
    return ReadOnePointEntity(r, true, TextGroups::None, EntityKind::Circles);
}

template <class Sink>
ScanStatus ReadEllipse(EntityReading<Sink>& r) {
    return ReadOnePointEntity(r, false, TextGroups::None, EntityKind::Ellipses);
}

template <class Sink>
ScanStatus ReadText(EntityReading<Sink>& r) {
    return ReadOnePointEntity(r, true, TextGroups::LastGroup1, EntityKind::SingleLineText);
}

template <class Sink>
ScanStatus ReadMText(EntityReading<Sink>& r) {
    return ReadOnePointEntity(r, false, TextGroups::Groups1And3, EntityKind::MultiLineText);
}

template <class Sink>
ScanStatus ReadLineEntity(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Lines);
    auto& k = r.Entity.Kept;  // start X, Y, Z, then end X, Y, Z
    for (int i = 0; i < 6; ++i)
        i % 3 == 2 ? k[std::size_t(i)].SetZero() : k[std::size_t(i)].Clear();
    Pair pair;
    while (in.Next(pair) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        switch (pair.Code) {
        case 10: k[0].Set(pair.Value, pair.Line); break;
        case 11: k[3].Set(pair.Value, pair.Line); break;
        case 20: k[1].Set(pair.Value, pair.Line); break;
        case 21: k[4].Set(pair.Value, pair.Line); break;
        case 30: k[2].Set(pair.Value, pair.Line); break;
        case 31: k[5].Set(pair.Value, pair.Line); break;
        default: break;  // thickness and extrusion do not move the end points
        }
    }
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    const RunSettings& s = r.Settings;
    if (s.Entity(EntityNode::LineStartPoint))
        QUARROW_TRY(r.Out.KeptPoint(k[0], k[1], k[2]));
    if (s.Entity(EntityNode::LineEndPoint))
        QUARROW_TRY(r.Out.KeptPoint(k[3], k[4], k[5]));
    r.Count(EntityKind::Lines);
    return {};
}

template <class Sink>
ScanStatus ReadArc(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Arcs);
    auto& k = r.Entity.Numbers;  // radius, start angle, end angle
    for (int i = 0; i < 3; ++i)
        k[std::size_t(i)].Clear();
    Vector3 centre;
    Vector3 n{0.0, 0.0, 1.0};
    Pair pair;
    while (in.Next(pair) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        bool matched = false;
        QUARROW_TRY(in.KeepPoint(pair, centre, matched));
        if (matched)
            continue;
        switch (pair.Code) {
        case 40: k[0].Set(pair.Value, pair.Line); break;
        case 50: k[1].Set(pair.Value, pair.Line); break;
        case 51: k[2].Set(pair.Value, pair.Line); break;
        default:
            QUARROW_TRY(in.KeepExtrusion(pair, n, matched));
            break;  // thickness is not exported
        }
    }
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    // Radius and angles convert for every arc, whichever points are exported, so a damaged
    // arc fails the same way under every configuration.
    double radius = 0.0;
    double startDegrees = 0.0;
    double endDegrees = 0.0;
    QUARROW_TRY(in.ToDouble(k[0], radius, "radius"));
    QUARROW_TRY(in.ToDouble(k[1], startDegrees, "start angle"));
    QUARROW_TRY(in.ToDouble(k[2], endDegrees, "end angle"));
    const double a0 = (startDegrees / 180.0) * std::numbers::pi;
    const double a1 = (endDegrees / 180.0) * std::numbers::pi;
    r.Out.SetExtrusion(n);
    const RunSettings& s = r.Settings;
    // Start and end point are computed from the centre in the OCS, then mapped one by one.
    if (s.Entity(EntityNode::ArcStartPoint))
        QUARROW_TRY(
            r.Out.Point({centre.X + radius * Cosine(a0), centre.Y + radius * Sine(a0), centre.Z}));
    if (s.Entity(EntityNode::ArcEndPoint))
        QUARROW_TRY(
            r.Out.Point({centre.X + radius * Cosine(a1), centre.Y + radius * Sine(a1), centre.Z}));
    if (s.Entity(EntityNode::ArcCenter))
        QUARROW_TRY(r.Out.Point(centre));
    r.Count(EntityKind::Arcs);
    return {};
}

template <class Sink>
ScanStatus Read3DFace(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Faces3D);
    auto& k = r.Entity.Kept;  // corner c: X at 3c, Y at 3c+1, Z at 3c+2
    for (int i = 0; i < 12; ++i)
        i % 3 == 2 ? k[std::size_t(i)].SetZero() : k[std::size_t(i)].Clear();  // no Z: 0
    Pair pair;
    while (in.Next(pair) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        // 10-13, 20-23, 30-33: axis from the tens, corner from the units.
        if (pair.Code >= 10 && pair.Code <= 33 && pair.Code % 10 <= 3) {
            const int axis = pair.Code / 10 - 1;
            const int corner = pair.Code % 10;
            k[std::size_t(corner * 3 + axis)].Set(pair.Value, pair.Line);
        }
        // The invisible-edge flags (70) are not exported.
    }
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    for (int corner = 0; corner < 4; ++corner) {
        if (!r.Settings.Entity(EntityNode(int(EntityNode::FaceFirstPoint) + corner)))
            continue;
        const std::size_t c = std::size_t(corner * 3);
        QUARROW_TRY(r.Out.KeptPoint(k[c], k[c + 1], k[c + 2]));
    }
    r.Count(EntityKind::Faces3D);
    return {};
}

template <class Sink>
ScanStatus ReadLwPolyline(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Polylines2D);
    auto& k = r.Entity.Numbers;
    KeptNumber& elevation = k[0];
    KeptNumber& pendingX = k[1];
    elevation.SetZero();
    pendingX.Clear();
    Vector3 n{0.0, 0.0, 1.0};
    auto& vertices = r.Entity.Vertices;
    vertices.clear();
    Pair pair;
    while (in.Next(pair) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        bool matched = false;
        QUARROW_TRY(in.KeepExtrusion(pair, n, matched));
        if (matched)
            continue;
        switch (pair.Code) {
        case 38: elevation.Set(pair.Value, pair.Line); break;
        case 10: pendingX.Set(pair.Value, pair.Line); break;
        case 20: {
            // The vertex takes the elevation as it stands when its "20" arrives.
            Vector3 v;
            QUARROW_TRY(in.ToDouble(pendingX, v.X, "X coordinate"));
            QUARROW_TRY(in.ToDouble(pair, v.Y, "Y coordinate"));
            QUARROW_TRY(in.ToDouble(elevation, v.Z, "elevation"));
            vertices.push_back(v);
            break;
        }
        default: break;  // bulges, widths and flags are not exported
        }
    }
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    // The extrusion groups come after the vertices, so the transform waits for the whole
    // entity.
    r.Out.SetExtrusion(n);
    for (const Vector3& v : vertices)
        QUARROW_TRY(r.Out.Point(v));
    r.Count(EntityKind::Polylines2D);
    return {};
}

// How a POLYLINE's header or vertex phase ended.
enum class PhaseEnd { Vertex, Seqend, Other, InputEnd };

// Sorts the code-0 pair that ended a phase: VERTEX goes on, SEQEND closes the polyline, and
// anything else closes it too and is held back for the scan (a POLYLINE without SEQEND).
PhaseEnd EndOfPhase(PairCursor& pairs, PairStatus status, const Pair& pair) {
    if (status != PairStatus::EntityEnd)
        return PhaseEnd::InputEnd;
    if (pair.Value == kVertexType)
        return PhaseEnd::Vertex;
    if (pair.Value == kSequenceEndType)
        return PhaseEnd::Seqend;
    pairs.HoldTypeLine({pair.Raw, pair.Line});
    return PhaseEnd::Other;
}

template <class Sink>
ScanStatus ReadPolyline(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Polylines2D);
    std::int32_t flags = 0;
    double elevation = 0.0;
    Vector3 n{0.0, 0.0, 1.0};
    auto& k = r.Entity.Numbers;  // the pending vertex: X, Y, Z
    k[0].Clear();
    k[1].Clear();
    k[2].SetZero();
    std::int32_t pendingFlags = 0;
    auto& vertices = r.Entity.Vertices;
    auto& vertexFlags = r.Entity.VertexFlags;
    vertices.clear();
    vertexFlags.clear();
    const RunSettings& s = r.Settings;
    const bool polylines2D = s.Entity(EntityNode::Polylines2D);
    const bool curvePoints2D = s.Entity(EntityNode::Polyline2DCurvePoints);
    const bool polylines3D = s.Entity(EntityNode::Polylines3D);
    const bool splinePoints3D = s.Entity(EntityNode::Polyline3DSplinePoints);

    // Header phase: its space is decided at its end, so a paper-space header converts
    // nothing that could fail.
    Pair pair;
    PairStatus status;
    while ((status = r.Pairs.NextWhole(pair)) == PairStatus::Pair) {
        if (pair.Code == 67 && IsOne(pair.Value))
            r.Entity.Space.Paper = true;
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        bool matched = false;
        if (pair.Code == 70) {
            QUARROW_TRY(in.ToInt(pair, flags, "polyline flags"));
        } else {
            QUARROW_TRY(in.KeepExtrusion(pair, n, matched));
            if (!matched && pair.Code == 30)
                QUARROW_TRY(in.ToDouble(pair, elevation, "elevation"));
        }
        // The header's 10 and 20 carry no position.
    }
    PhaseEnd phase = EndOfPhase(r.Pairs, status, pair);
    const bool paper = r.Entity.Space.Paper;
    if (ScanStatus failure; in.Decide(failure, polylines2D || polylines3D) == Space::Failed)
        return failure;
    // A header followed directly by SEQEND or another entity has no vertex: with nothing to
    // export it is neither written nor counted.
    if (phase != PhaseEnd::Vertex)
        return {};

    // Vertex phase: every "0" completes the VERTEX before it. X, Y and the flags carry over
    // to a VERTEX without them; each VERTEX starts at Z 0.
    const auto appendPending = [&]() -> ScanStatus {
        if (paper)
            return {};  // read through, converting nothing
        Vector3 v;
        QUARROW_TRY(in.ToDouble(k[0], v.X, "vertex X coordinate"));
        QUARROW_TRY(in.ToDouble(k[1], v.Y, "vertex Y coordinate"));
        QUARROW_TRY(in.ToDouble(k[2], v.Z, "vertex Z coordinate"));
        vertices.push_back(v);
        vertexFlags.push_back(pendingFlags);
        k[2].SetZero();
        return {};
    };
    bool vertexOpen = false;  // pairs read since the last "0"
    for (;;) {
        status = r.Pairs.NextWhole(pair);
        if (status == PairStatus::InputEnd)
            break;
        if (status == PairStatus::EntityEnd) {
            QUARROW_TRY(appendPending());
            vertexOpen = false;
            phase = EndOfPhase(r.Pairs, status, pair);
            if (phase != PhaseEnd::Vertex)
                break;
            continue;
        }
        vertexOpen = true;
        if (paper)
            continue;
        switch (pair.Code) {
        case 70: QUARROW_TRY(in.ToInt(pair, pendingFlags, "vertex flags")); break;
        case 10: k[0].Set(pair.Value, pair.Line); break;
        case 20: k[1].Set(pair.Value, pair.Line); break;
        case 30: k[2].Set(pair.Value, pair.Line); break;
        default: break;  // handles and layers of VERTEX entities are not exported; bulges neither
        }
    }
    // The VERTEX being read when the input ended counts with what it gathered.
    if (status == PairStatus::InputEnd && vertexOpen)
        QUARROW_TRY(appendPending());
    if (paper)
        return {};

    // Output phase.
    const std::size_t count = vertices.size();
    if ((flags & 8) != 0 && polylines3D) {
        r.Entity.SetKind(EntityKind::Polylines3D,
                         RowOf(EntityKind::Polylines3D, "POLYLINE").RecordType);
        for (std::size_t i = 0; i < count; ++i) {
            const std::int32_t f = vertexFlags[i];
            if (f == 32 || (f & 16) != 0 || splinePoints3D)
                QUARROW_TRY(r.Out.Point(vertices[i]));
        }
    } else if ((flags & (64 | 16)) != 0 && polylines3D) {
        r.Entity.SetKind(EntityKind::Polylines3D,
                         RowOf(EntityKind::Polylines3D, "POLYLINE").RecordType);
        for (std::size_t i = 0; i < count; ++i)
            if ((vertexFlags[i] & 64) != 0)
                QUARROW_TRY(r.Out.Point(vertices[i]));
    } else if ((flags & 8) == 0 && polylines2D) {
        r.Entity.SetKind(EntityKind::Polylines2D,
                         RowOf(EntityKind::Polylines2D, "POLYLINE").RecordType);
        r.Out.SetExtrusion(n);
        for (std::size_t i = 0; i < count; ++i) {
            Vector3 v = vertices[i];
            v.Z = elevation;  // a 2D polyline lies at its header's elevation
            // 0: a plain vertex; 2: an original vertex of a curve-fit polyline (a tangent
            // given); 16: a spline frame point. 1 and 8 mark vertices that fitting added.
            const std::int32_t f = vertexFlags[i];
            if (f == 0 || f == 2 || (f & 16) != 0 || curvePoints2D)
                QUARROW_TRY(r.Out.Point(v));
        }
    }

    // Counted exactly when one of the three cases above applied.
    if ((flags & (8 | 16 | 64)) != 0 && polylines3D)
        r.Count(EntityKind::Polylines3D);
    else if ((flags & 8) == 0 && polylines2D)
        r.Count(EntityKind::Polylines2D);
    return {};
}

template <class Sink>
ScanStatus ReadSpline(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Splines);
    auto& k = r.Entity.Kept;  // the pending point, shared by control and fit points
    k[0].Clear();
    k[1].Clear();
    k[2].SetZero();
    KeptText& zero = k[3];  // the Z of a point whose own Z group is absent
    zero.SetZero();
    const bool controlPoints = r.Settings.Entity(EntityNode::SplineControlPoints);
    const bool fitPoints = r.Settings.Entity(EntityNode::SplineFitPoints);
    // The code (10 or 11) that opened a point still waiting for its Z, else 0.
    int open = 0;
    const auto writeOpenWithoutZ = [&]() -> ScanStatus {
        const bool wanted = open == 10 ? controlPoints : fitPoints;
        open = 0;
        if (!wanted)
            return {};
        return r.Out.KeptPoint(k[0], k[1], zero);
    };
    Pair pair;
    while (in.Next(pair) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        switch (pair.Code) {
        case 10:
        case 11:
            if (open != 0)
                QUARROW_TRY(writeOpenWithoutZ());
            k[0].Set(pair.Value, pair.Line);
            open = pair.Code;
            break;
        case 20:
        case 21: k[1].Set(pair.Value, pair.Line); break;
        case 30:
        case 31:
            // A point is complete when its Z arrives.
            k[2].Set(pair.Value, pair.Line);
            open = 0;
            if (pair.Code == 30 ? controlPoints : fitPoints)
                QUARROW_TRY(r.Out.KeptPoint(k[0], k[1], k[2]));
            break;
        default: break;  // knots, weights, tangents and the normal are not exported
        }
    }
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    if (open != 0)
        QUARROW_TRY(writeOpenWithoutZ());
    r.Count(EntityKind::Splines);
    return {};
}

// Reads the ATTRIB entities that follow a block reference with group 66 = 1, through their
// SEQEND; called after the reference's closing code line "0", before its value. Another
// entity where an ATTRIB or SEQEND should be is held back for the scan, as after a POLYLINE
// without SEQEND; the pairs of the SEQEND are left to the scan, which reads past them.
void ReadAttributes(PairCursor& pairs, EntityState& entity) {
    if (pairs.Lines().AtEnd())
        return;
    TypeLine type = pairs.TakeTypeLine();
    Pair pair;
    while (type.Text == kAttributeType) {
        if (entity.Attributes.size() == entity.AttributeCount)
            entity.Attributes.emplace_back();
        AttributeText& attribute = entity.Attributes[entity.AttributeCount++];
        attribute.Tag.clear();
        attribute.Value.clear();
        bool embedded = false;  // past group 101, an embedded MTEXT repeats groups 1 and 2
        PairStatus status;
        while ((status = pairs.NextWhole(pair)) == PairStatus::Pair) {
            if (pair.Code == 101)
                embedded = true;
            else if (pair.Code == 1 && !embedded)
                attribute.Value.assign(pair.Value);
            else if (pair.Code == 2 && !embedded)
                attribute.Tag.assign(pair.Value);
        }
        if (status == PairStatus::InputEnd)
            return;
        type = {pair.Raw, pair.Line};
    }
    if (type.Text == kSequenceEndType)
        return;
    pairs.HoldTypeLine(type);
}

template <class Sink>
ScanStatus ReadInsert(EntityReading<Sink>& r) {
    Reading<Sink> in(r);
    StartEntity(r, EntityKind::Blocks);
    std::string& blockName = r.Entity.BlockName;
    std::string& text = r.Entity.Text;
    blockName.assign(kNoBlockName);
    Vector3 p;
    Vector3 n{0.0, 0.0, 1.0};
    bool attributesFollow = false;
    Pair pair;
    PairStatus status;
    while ((status = in.Next(pair)) == PairStatus::Pair) {
        if (r.Entity.Space.Paper || in.KeepHandleOrLayer(pair))
            continue;
        if (pair.Code == 1) {
            text.assign(pair.Value);
            continue;
        }
        if (pair.Code == 66) {
            attributesFollow = IsOne(pair.Value);
            continue;
        }
        if (pair.Code == 2) {
            blockName.assign(pair.Value);
            continue;
        }
        bool matched = false;
        QUARROW_TRY(in.KeepPoint(pair, p, matched));
        if (!matched)
            QUARROW_TRY(in.KeepExtrusion(pair, n, matched));
        // Scales, rotation and array counts are not read: one record per reference.
    }
    // Paper space is counted whatever the block-name filter says.
    if (ScanStatus stop; in.StopAfterPairs(stop))
        return stop;
    // A reference the filter rejects leaves no record, count, group or tally; only the
    // warning of a drawing that gave no records counts it.
    if (!r.Settings.Filter.Empty() && !r.Settings.Filter.Passes(blockName)) {
        Advance(r.Totals.FilteredOut);
        return {};
    }
    // Its attributes are read only when a field shows them; else the scan skips them.
    if (attributesFollow && status == PairStatus::EntityEnd && r.Settings.ReadsAttributes)
        ReadAttributes(r.Pairs, r.Entity);
    r.Out.SetExtrusion(n);
    QUARROW_TRY(r.Out.Point(p));
    r.Count(EntityKind::Blocks);
    r.Totals.Tally.Add(blockName);
    return {};
}

}  // namespace

template <class Sink>
ReaderTable<Sink>::ReaderTable(const RunSettings& settings) {
    // In the order of ReaderId.
    static constexpr ReaderFunction<Sink> kReaders[] = {
        ReadPoint<Sink>,      ReadCircle<Sink>, ReadArc<Sink>,    ReadEllipse<Sink>,
        ReadLineEntity<Sink>, ReadMText<Sink>,  ReadText<Sink>,   ReadLwPolyline<Sink>,
        ReadPolyline<Sink>,   ReadSpline<Sink>, Read3DFace<Sink>, ReadInsert<Sink>,
    };
    static_assert(std::size(kReaders) == std::size_t(ReaderId::Insert) + 1);
    for (const KindRow& row : kKindRows) {
        const auto root = EntityNode(kEntityKinds[std::size_t(row.Kind)].RootNode);
        if (!row.ReadUnselected && !settings.Entity(root))
            continue;
        bool listed = false;  // a type of two kinds is listed once
        for (std::size_t i = 0; i < count_; ++i)
            listed = listed || types_[i] == row.DxfType;
        if (listed)
            continue;
        types_[count_] = row.DxfType;
        readers_[count_] = kReaders[std::size_t(row.Reader)];
        ++count_;
    }
}

template class ReaderTable<DataFileSink>;
template class ReaderTable<ChunkSink>;
template class ReaderTable<CaptureSink>;

}  // namespace quarrow
