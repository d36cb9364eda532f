// The message list: the build window's lines, kept for the table viewer after a run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;

struct MessageModule {
    std::vector<std::string> MessageList;
    std::int64_t MessageCount() const { return static_cast<std::int64_t>(MessageList.size()); }
};

void ResetMessages(Engine& e);
void AddMessage(Engine& e, std::string_view text);
// Shows the line in the build window and keeps it.
void DisplayMessage(Engine& e, std::string_view text);

} // namespace engine
