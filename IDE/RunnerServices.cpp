#include "RunnerServices.h"

#include "ProcessStart.h"

#include <utility>

namespace ide {

RunnerServices::RunnerServices(std::unique_ptr<UserPrompts> prompts)
    : prompts_(prompts ? std::move(prompts) : MakeDialogPrompts()) {}

void RunnerServices::ErrorBox(const std::string& text) {
    const std::string shown = "ERROR: " + text;
    prompts_->Error(owner_, QString::fromLatin1(shown.data(), qsizetype(shown.size())));
}

void RunnerServices::RunFile(const std::string& path) {
    if (!OpenWithDesktop(path)) ErrorBox("Could not run [" + path + "]!");
}

} // namespace ide
