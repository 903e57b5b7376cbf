#pragma once
// How a stage of the scan ended, passed up unchanged by every stage above it: one type instead
// of a flag, an error text beside it and a line number that means "none" at 0.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace quarrow {

class [[nodiscard]] ScanStatus {
public:
    enum class Code : std::uint8_t {
        Ok,
        Failed,  // a run-ending error: Text holds the message
        NotDxf,  // a code line that is no group code, at Where
        Full,    // a preview has the records it asked for: the scan ends, nothing failed
    };

    // Ok. Every point of a drawing passes one up, so Ok is a null pointer: nothing to build or
    // free.
    ScanStatus() noexcept = default;
    static ScanStatus Failure(std::string text) { return {Code::Failed, 0, std::move(text)}; }
    static ScanStatus BadGroupCode(std::int64_t line) { return {Code::NotDxf, line, {}}; }
    static ScanStatus RecordsTaken() { return {Code::Full, 0, {}}; }

    bool Ok() const noexcept { return detail_ == nullptr; }
    Code Kind() const noexcept { return detail_ ? detail_->Kind : Code::Ok; }
    // NotDxf: the line (or, in a binary drawing, the byte offset) of the bad code.
    std::int64_t Where() const noexcept { return detail_ ? detail_->Where : 0; }
    std::string_view Text() const noexcept {
        return detail_ ? std::string_view(detail_->Text) : std::string_view();
    }
    std::string TakeText() noexcept { return detail_ ? std::move(detail_->Text) : std::string(); }

private:
    struct Detail {
        Code Kind;
        std::int64_t Where;
        std::string Text;
    };
    ScanStatus(Code code, std::int64_t where, std::string text)
        : detail_(std::make_unique<Detail>(Detail{code, where, std::move(text)})) {}

    std::unique_ptr<Detail> detail_;
};

// Returns from the calling function with the status of `expr` unless that is Ok.
#define QUARROW_TRY(expr)                                                                          \
    do {                                                                                           \
        if (::quarrow::ScanStatus status_ = (expr); !status_.Ok()) [[unlikely]]                    \
            return status_;                                                                        \
    } while (false)

// What a text failed to convert to.
enum class NumberKind { Decimal, Integer };

class DxfLineReader;

// Where an error points: the DXF file, the entity being read and the line being read, looked
// at when the error happens.
struct ErrorSite {
    std::string_view DxfPath;
    const std::int64_t* EntityLine = nullptr;  // the type line of the entity being read
    const DxfLineReader* Lines = nullptr;      // the line being read
};

// The run-ending error for a text that did not convert. line > 0: the DXF line the text stands
// on; 0: the text was never read (the entity's type line is named); -1: an option text of the
// configuration (the line being read is named). `what` says which value it was.
ScanStatus ConversionError(const ErrorSite& site, std::string_view text, std::int64_t line,
                           std::string_view what, NumberKind kind = NumberKind::Decimal);

}  // namespace quarrow
