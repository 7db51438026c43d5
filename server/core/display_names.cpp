/*
 * Prepares display names with ICU: one function normalises a name, one says what is wrong with its
 * characters, and one makes the key under which look-alike names meet. The last two expect text
 * that has been normalised already. Names enter and leave as UTF-8 and are worked on as UTF-16.
 * Text that is not UTF-8 raises std::invalid_argument, and other ICU failures raise
 * std::runtime_error.
 */
#include "server/core/display_names.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <memory>
#include <stdexcept>

namespace server {
namespace {

// U_FAILURE is false for ICU's warnings, so only real errors throw.
void check(UErrorCode status, const char* step) {
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("Unicode ") + step +
                                 " failed: " + u_errorName(status));
    }
}

// Runs an ICU function that writes UTF-16 into a buffer: first to learn the length, then to fill.
template <typename Fill>
std::u16string filled(Fill&& fill, const char* step) {
    // For the result "abc" the first call reports length 3 and an overflow, which is expected with
    // no buffer; the second fills 3 units. `fill` runs twice and must give the same result both
    // times.
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = fill(nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) check(status, step);
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    // The status still holds the overflow, and ICU functions return without working when they are
    // handed a failure.
    status = U_ZERO_ERROR;
    fill(out.data(), length, &status);
    // The buffer has no room for a closing null, so this warning is the normal outcome.
    if (status != U_STRING_NOT_TERMINATED_WARNING) check(status, step);
    return out;
}

std::u16string to_utf16(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    // Malformed input already shows in the measuring call, and gets its own exception type because
    // the fault lies in the name and not in ICU.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        throw std::invalid_argument("the name is not UTF-8");
    }
    std::u16string out(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()),
                  &status);
    if (status != U_STRING_NOT_TERMINATED_WARNING) check(status, "decoding");
    return out;
}

std::string to_utf8(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    // The length has to be measured because it differs between encodings: "é" is one UTF-16 unit
    // but two UTF-8 bytes.
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR) check(status, "encoding");
    std::string out(static_cast<std::size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, nullptr, text.data(), static_cast<int32_t>(text.size()),
                &status);
    if (status != U_STRING_NOT_TERMINATED_WARNING) check(status, "encoding");
    return out;
}

struct SpoofCheckerCloser {
    void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
};

// Configured once, then only read: ICU allows checks from several threads at once.
const USpoofChecker& spoof_checker() {
    // The static is initialised once even when threads race for it. If set-up throws, the
    // half-made checker is closed and the next call tries again.
    static const std::unique_ptr<USpoofChecker, SpoofCheckerCloser> checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<USpoofChecker, SpoofCheckerCloser> made(uspoof_open(&status));
        check(status, "spoof checker set-up");
        // Replaces ICU's default set of checks. At the moderately restrictive level Latin may not
        // be mixed with Cyrillic or Greek, so a Latin "p" followed by a Cyrillic "а" fails.
        uspoof_setChecks(made.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE, &status);
        uspoof_setRestrictionLevel(made.get(), USPOOF_MODERATELY_RESTRICTIVE);
        check(status, "spoof checker set-up");
        return made;
    }();
    return *checker;
}

bool is_hidden_or_unassigned(UChar32 c) {
    switch (u_charType(c)) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:  // zero-width spaces, direction marks and overrides
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_UNASSIGNED:
            return true;
        case U_SPACE_SEPARATOR:
            // Of the space characters only the plain one is allowed. NFKC has already turned the
            // no-break space into it, but others, such as the Ogham space mark, remain and are
            // refused.
            return c != u' ';
        default:
            // Catches invisible characters that ICU classes as letters or marks, such as Hangul
            // fillers and variation selectors.
            return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
    }
}

}  // namespace

// NFKC replaces compatibility forms, so a full-width "Ａ" becomes "A" and the ligature "ﬁ" becomes
// "fi". Case is left alone. The normaliser is ICU's shared instance and must not be closed.
std::string normalized_display_name(std::string_view name) {
    const std::u16string text = to_utf16(name);
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
    check(status, "normalisation set-up");
    return to_utf8(filled(
        [&](UChar* out, int32_t capacity, UErrorCode* error) {
            return unorm2_normalize(nfkc, text.data(), static_cast<int32_t>(text.size()), out,
                                    capacity, error);
        },
        "normalisation"));
}

std::optional<std::string> display_name_characters_problem(std::string_view normalized) {
    const std::u16string text = to_utf16(normalized);
    for (int32_t at = 0; at < static_cast<int32_t>(text.size());) {
        UChar32 c = 0;
        // Moves `at` on by one unit, or by two for a surrogate pair. An emoji is thus judged as
        // one character; its halves taken singly would be refused as surrogates.
        U16_NEXT(text.data(), at, static_cast<int32_t>(text.size()), c);
        if (is_hidden_or_unassigned(c)) {
            return "must not hold invisible, control, direction or unassigned characters";
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const int32_t failed = uspoof_check2(&spoof_checker(), text.data(),
                                         static_cast<int32_t>(text.size()), nullptr, &status);
    check(status, "spoof check");
    // The result is a set of bits for the checks that failed, so any value but 0 is a refusal.
    if (failed != 0) return "must not mix scripts whose letters pass for each other";
    return std::nullopt;
}

std::string display_name_key(std::string_view normalized) {
    const std::u16string text = to_utf16(normalized);
    // Case is folded first because the skeleton compares shapes, and "B" and "b" look different.
    // Folding can lengthen the text, as "ß" becomes "ss", so the length is measured.
    const std::u16string folded = filled(
        [&](UChar* out, int32_t capacity, UErrorCode* error) {
            return u_strFoldCase(out, capacity, text.data(), static_cast<int32_t>(text.size()),
                                 U_FOLD_CASE_DEFAULT, error);
        },
        "case folding");
    // The skeleton replaces letters with a common look-alike: Cyrillic "сор" and Latin "cop" get
    // the same key. It is for comparing only and not for display, since "m" turns into "rn".
    return to_utf8(filled(
        [&](UChar* out, int32_t capacity, UErrorCode* error) {
            return uspoof_getSkeleton(&spoof_checker(), 0, folded.data(),
                                      static_cast<int32_t>(folded.size()), out, capacity, error);
        },
        "skeleton"));
}

}  // namespace server
