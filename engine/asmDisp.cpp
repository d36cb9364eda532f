#include "asmDisp.h"

#include "Engine.h"

namespace engine {

void ResetMessages(Engine& e) {
    e.Messages.MessageList.clear();
}

void AddMessage(Engine& e, std::string_view text) {
    e.Messages.MessageList.emplace_back(text);
}

void DisplayMessage(Engine& e, std::string_view text) {
    e.Host.AppendMessageLine(text);
    AddMessage(e, text);
}

} // namespace engine
