#include "asmDisp.h"

#include "zelto/engine.h"

namespace engine {

void ResetMessages(MessageModule& m) {
    m.MessageList.clear();
}

void AddMessage(MessageModule& m, std::string_view text) {
    m.MessageList.emplace_back(text);
}

void DisplayMessage(EngineHost& host, MessageModule& m, std::string_view text) {
    host.AppendMessageLine(text);
    AddMessage(m, text);
}

} // namespace engine
