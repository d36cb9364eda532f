#include "RunnerServices.h"

#include "ProcessStart.h"
#include "WindowText.h"

#include <utility>

namespace ide {

RunnerServices::RunnerServices(std::unique_ptr<UserPrompts> prompts)
    : prompts_(prompts ? std::move(prompts) : MakeDialogPrompts()) {}

void RunnerServices::ErrorBox(const std::string& text) {
    prompts_->Error(owner_, Latin1Text("ERROR: " + text));
}

void RunnerServices::RunFile(const std::string& path) {
    if (!OpenWithDesktop(path)) ErrorBox("Could not run [" + path + "]!");
}

} // namespace ide
