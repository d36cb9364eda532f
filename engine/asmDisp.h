// The message list: the build window's lines, kept for the table viewer after a run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Engine;
class EngineHost;

struct MessageModule {
    std::vector<std::string> MessageList;
    std::int64_t MessageCount() const { return static_cast<std::int64_t>(MessageList.size()); }
};

void ResetMessages(MessageModule& m);
void AddMessage(MessageModule& m, std::string_view text);
// Shows the line in the build window and keeps it.
void DisplayMessage(EngineHost& host, MessageModule& m, std::string_view text);
// The same in e's window and list (bound at the top, Engine.cpp).
void DisplayMessage(Engine& e, std::string_view text);

} // namespace engine
