#include "asmEdit.h"

#include "Ascii.h"

#include <algorithm>

namespace ide {

std::u16string BytesToLatin1(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return char16_t(static_cast<unsigned char>(c)); });
    return text;
}

std::string Latin1ToBytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c <= 0xFF) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        bytes.push_back('?');
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
    }
    return bytes;
}

namespace {

std::string ReplaceLineEnds(std::string_view bytes, std::string_view lineEnd) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 32);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            out += lineEnd;
        } else if (c == '\n') {
            out += lineEnd;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool IsWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool MatchesAt(std::string_view text, std::string_view what, std::size_t pos,
               const TSearchOptions& options) {
    if (pos > text.size() || text.size() - pos < what.size()) return false;
    if (options.matchCase) {
        if (text.compare(pos, what.size(), what) != 0) return false;
    } else {
        for (std::size_t i = 0; i < what.size(); ++i)
            if (zfs::UpperChar(text[pos + i]) != zfs::UpperChar(what[i])) return false;
    }
    if (options.wholeWord) {
        if (pos > 0 && IsWordChar(text[pos - 1])) return false;
        const std::size_t end = pos + what.size();
        if (end < text.size() && IsWordChar(text[end])) return false;
    }
    return true;
}

} // namespace

std::string LineEndsToLf(std::string_view bytes) {
    return ReplaceLineEnds(bytes, "\n");
}

std::string LineEndsToCrLf(std::string_view bytes) {
    return ReplaceLineEnds(bytes, "\r\n");
}

std::u16string TextPadText(std::string_view bytes) {
    return BytesToLatin1(LineEndsToLf(bytes));
}

std::string TextPadBytes(std::u16string_view text) {
    return LineEndsToCrLf(Latin1ToBytes(text));
}

std::size_t FindText(std::string_view text, std::string_view what, std::size_t from,
                     const TSearchOptions& options) {
    if (what.empty() || what.size() > text.size()) return kNotFound;
    const std::size_t last = text.size() - what.size(); // last possible start
    if (options.backward) {
        if (from < what.size()) return kNotFound;
        for (std::size_t pos = std::min(from - what.size(), last) + 1; pos-- > 0;)
            if (MatchesAt(text, what, pos, options)) return pos;
        return kNotFound;
    }
    for (std::size_t pos = from; pos <= last; ++pos) {
        if (options.matchCase) {
            // Jump straight to the next candidate instead of testing every position.
            pos = text.find(what, pos);
            if (pos == std::string_view::npos) return kNotFound;
        }
        if (MatchesAt(text, what, pos, options)) return pos;
    }
    return kNotFound;
}

std::size_t FindAround(std::string_view text, std::string_view what, std::size_t from,
                       const TSearchOptions& options) {
    const std::size_t pos = FindText(text, what, from, options);
    if (pos != kNotFound) return pos;
    return FindText(text, what, options.backward ? text.size() : 0, options);
}

TSearchStep SearchAgain(std::string_view text, std::string_view what, std::size_t selStart,
                        std::size_t selLength, const TSearchOptions& options) {
    TSearchStep step;
    std::size_t start = std::min(selStart, text.size());
    if (selLength > 0 && start < text.size()) ++start;
    TSearchOptions down = options;
    down.backward = false;
    const std::size_t pos = FindText(text, what, start, down);
    if (pos == kNotFound) {
        step.selStart = start;
        return step;
    }
    step.found = true;
    step.selStart = pos;
    step.selLength = what.size();
    return step;
}

std::vector<std::size_t> FindAll(std::string_view text, std::string_view what,
                                 const TSearchOptions& options) {
    std::vector<std::size_t> found;
    TSearchOptions down = options;
    down.backward = false;
    for (std::size_t pos = FindText(text, what, 0, down); pos != kNotFound;
         pos = FindText(text, what, pos + what.size(), down))
        found.push_back(pos);
    return found;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with,
                       const TSearchOptions& options, std::size_t* count) {
    const std::vector<std::size_t> found = FindAll(text, what, options);
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t pos : found) {
        out.append(text.substr(copied, pos - copied));
        out.append(with);
        copied = pos + what.size();
    }
    out.append(text.substr(copied));
    if (count) *count = found.size();
    return out;
}

TMarginsMm SourcePrintMargins(const TEditorCfg& cfg, bool metric) {
    const double mm = metric ? 0.01 : 0.0254;
    return {cfg.cprintl * mm, cfg.cprintt * mm, cfg.cprintr * mm, cfg.cprintb * mm};
}

std::string NotFoundText(std::string_view what) {
    return "Text \"" + std::string(what) + "\" not found!";
}

} // namespace ide
