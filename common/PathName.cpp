#include "PathName.h"

namespace zfs {
namespace {

bool IsControl(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
}

template <class Separator>
std::string_view AfterLast(std::string_view path, Separator isSeparator) {
    std::size_t i = path.size();
    while (i > 0 && !isSeparator(path[i - 1])) --i;
    return path.substr(i);
}

} // namespace

std::string_view FileNamePart(std::string_view path) {
    return AfterLast(path, IsNameSeparator);
}

std::string_view EntryNamePart(std::string_view path) {
    return AfterLast(path, IsFolderSeparator);
}

std::string_view ExtensionOf(std::string_view path) {
    const std::size_t name = path.size() - FileNamePart(path).size();
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < name) return {};
    return path.substr(dot);
}

std::string FolderWithSeparator(std::string_view folder) {
    std::string out(folder);
    if (out.empty() || !IsFolderSeparator(out.back())) out += '/';
    return out;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (IsNameSeparator(c) || IsControl(c)) return false;
    return true;
}

std::string_view PackedSubFolder(std::string_view folder) {
    if (folder.size() >= 2 && folder[1] == ':') folder.remove_prefix(2);
    while (!folder.empty() && IsFolderSeparator(folder.front())) folder.remove_prefix(1);
    while (!folder.empty() && IsFolderSeparator(folder.back())) folder.remove_suffix(1);
    return folder;
}

bool IsSafeSubFolder(std::string_view folder) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= folder.size(); ++i) {
        if (i < folder.size() && IsControl(folder[i])) return false;
        if (i == folder.size() || IsFolderSeparator(folder[i])) {
            if (folder.substr(start, i - start) == "..") return false;
            start = i + 1;
        }
    }
    return true;
}

} // namespace zfs
