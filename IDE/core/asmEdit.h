// Text helpers of the editors: file bytes to editor characters and back, line ends, and
// searching and replacing in a text.
#pragma once

#include "asmCfg.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Each byte becomes the character of the same code, so every file survives a round trip.
std::u16string BytesToLatin1(std::string_view bytes);
// Back to bytes; a character above U+00FF (a surrogate pair counts as one) becomes "?".
std::string Latin1ToBytes(std::u16string_view text);

// The TextPad shows its lines with LF and saves them joined by CR LF, nothing appended:
// CR LF, LF and a lone CR each end a line.
std::string LineEndsToLf(std::string_view bytes);
std::string LineEndsToCrLf(std::string_view bytes);
// Both steps for the TextPad: the text it shows for a file's bytes, the bytes it saves.
std::u16string TextPadText(std::string_view bytes);
std::string TextPadBytes(std::u16string_view text);

struct TSearchOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool backward = false; // the source window's own dialog; the TextPad searches down only
};

inline constexpr std::size_t kNotFound = std::string_view::npos;

// First match starting at or after from (backward: last match ending at or before from).
// Case folds ASCII letters only; a whole word has no letter, digit or "_" on either side.
// An empty search text never matches. There is no wrap-around.
std::size_t FindText(std::string_view text, std::string_view what, std::size_t from,
                     const TSearchOptions& options);

// The source window's search: from the caret to the end of the text (backward: to its start),
// then once round from the other end, so that every match is reached from anywhere.
std::size_t FindAround(std::string_view text, std::string_view what, std::size_t from,
                       const TSearchOptions& options);

// The TextPad's search button: a non-empty selection first collapses one character after its
// start, then the text is searched down from there.
struct TSearchStep {
    bool found = false;
    std::size_t selStart = 0; // the match, or where the selection collapsed
    std::size_t selLength = 0;
};
TSearchStep SearchAgain(std::string_view text, std::string_view what, std::size_t selStart,
                        std::size_t selLength, const TSearchOptions& options);

// Every non-overlapping match from the start, in order.
std::vector<std::size_t> FindAll(std::string_view text, std::string_view what,
                                 const TSearchOptions& options);
// Every match replaced; count receives the number of replacements.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with,
                       const TSearchOptions& options, std::size_t* count = nullptr);

// The source window's printer margins (cprintl, cprintt, cprintr, cprintb) in millimetres:
// stored in thousandths of an inch, or in hundredths of a millimetre when the user's locale
// measures metric.
struct TMarginsMm {
    double left = 0, top = 0, right = 0, bottom = 0;
};
TMarginsMm SourcePrintMargins(const TEditorCfg& cfg, bool metric);

// "Text \"" what "\" not found!"
std::string NotFoundText(std::string_view what);

} // namespace ide
