// The file encryptor, the picture window and the DPF converter command join the main window
// here, in one place.
#pragma once

#include <memory>

namespace ide {

class TfrmEncrypt;
class MainWindowHooks;

// Registers the picture window, the decrypt action of the file list and the Tools commands
// "File &Encryptor..." and "&DPF Converter...". Returns the encryptor, which the main window
// keeps as long as it lives.
std::unique_ptr<TfrmEncrypt> RegisterFileTools(MainWindowHooks& main);

} // namespace ide
