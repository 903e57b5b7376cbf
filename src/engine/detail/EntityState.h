#pragma once
// The entity being read: its type, handle, layer and texts as the record shows them, the
// values a reader keeps until the entity is complete, and whether it is in paper space.

#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/NodeTables.h"
#include "detail/DxfNumber.h"
#include "detail/ScanStatus.h"
#include "detail/Vector3.h"

namespace quarrow {

// A value text kept by a reader with the DXF line it came from (0: not read, so an error
// names the entity's type line instead).
struct KeptText {
    std::string Text;
    std::int64_t Line = 0;

    [[gnu::always_inline]] void Set(std::string_view text, std::int64_t line) {
        Text.assign(text);
        Line = line;
    }
    // Starts as the empty text, never read.
    void Clear() noexcept {
        Text.clear();
        Line = 0;
    }
    // Starts as "0", never read.
    void SetZero() {
        Text.assign(1, '0');
        Line = 0;
    }
};

// A number a reader converts later than it reads it, converted at once instead: only a text
// that does not convert is kept, for the error raised when (and if) the value is used.
struct KeptNumber {
    double Value = 0.0;
    bool Converted = false;
    std::string BadText;
    std::int64_t Line = 0;

    [[gnu::always_inline]] void Set(std::string_view text, std::int64_t line) {
        Line = line;
        Converted = ParseDxfDouble(text, Value);
        if (!Converted)
            BadText.assign(text);
    }
    // Starts as the empty text, never read.
    void Clear() noexcept {
        Converted = false;
        BadText.clear();
        Line = 0;
    }
    // Starts as "0", never read.
    void SetZero() noexcept {
        Value = 0.0;
        Converted = true;
        Line = 0;
    }
};

// One attribute of a block reference: the tag (group 2) and value (group 1) of an ATTRIB.
struct AttributeText {
    std::string Tag, Value;
};

// Whether the entity being read is in paper space: a pair (67, 1) before its first group 10
// says so. Until that group decides it, a value that fails to convert is only noted, so that a
// paper-space entity (read through, never exported) cannot end the run.
struct EntitySpace {
    bool Decided = false;  // the first group 10 (POLYLINE: the end of its header) was read
    bool Paper = false;    // a pair (67, 1) came before it
    bool HasDeferred = false;
    ScanStatus Deferred;  // the first conversion error met before the decision

    void Start() noexcept {
        Decided = false;
        Paper = false;
        HasDeferred = false;
    }
};

inline constexpr std::string_view kNoHandle = "!NoHandle!";
inline constexpr std::string_view kNoLayer = "!NoLayer!";
inline constexpr std::string_view kNoBlockName = "!NoBlockName!";

struct EntityState {
    std::int64_t Line = 0;  // the type line
    EntityKind Kind = EntityKind::Points;
    std::string_view RecordType;  // the records' Entity Type (the kind table's name)
    // The handle and layer as read; until a group 5 or 8 comes, the records show kNoHandle and
    // kNoLayer (set only then: most entities name both).
    std::string Handle, Layer;
    bool HasHandle = false, HasLayer = false;
    std::string BlockName, Text;
    std::vector<AttributeText> Attributes;  // the first AttributeCount are the reference's
    std::size_t AttributeCount = 0;
    // Changes whenever a text that the records show may have changed, so that what the record
    // writer derives from them (plain UTF-8, whether they can break a record) is redone.
    std::uint64_t TextsVersion = 0;
    EntitySpace Space;

    // What readers keep until the entity is complete, reused from one entity to the next so
    // that reading an entity allocates nothing once they have grown to size.
    std::array<KeptText, 12> Kept;      // coordinate texts kept as read
    std::array<KeptNumber, 3> Numbers;  // numbers kept until used
    std::vector<Vector3> Vertices;
    std::vector<std::int32_t> VertexFlags;

    // Starts an entity of the kind whose records have the type `recordType`: no handle,
    // layer, block name, text or attribute yet.
    void Start(EntityKind kind, std::string_view recordType) {
        Space.Start();
        Kind = kind;
        RecordType = recordType;
        ++TextsVersion;
        AttributeCount = 0;
        HasHandle = false;
        HasLayer = false;
        BlockName.clear();
        Text.clear();
    }
    // The records of a kind decided late (a POLYLINE, by its flags), before any is written.
    void SetKind(EntityKind kind, std::string_view recordType) noexcept {
        Kind = kind;
        RecordType = recordType;
    }
    void TextsChanged() noexcept { ++TextsVersion; }
    std::string_view HandleText() const noexcept {
        return HasHandle ? std::string_view(Handle) : kNoHandle;
    }
    std::string_view LayerText() const noexcept {
        return HasLayer ? std::string_view(Layer) : kNoLayer;
    }
    std::span<const AttributeText> AttributeList() const noexcept {
        return {Attributes.data(), AttributeCount};
    }
};

}  // namespace quarrow
