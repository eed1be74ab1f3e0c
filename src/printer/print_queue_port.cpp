#include "printer/print_queue_port.h"

#include "console/error.h"
#include "modules/cups/print_queue_interface.h"
#include "modules/module_loader.h"

namespace lumivant {

namespace {

// Loaded once, on the first call; a failure stays the answer for the rest of the program.
const LoadedModule& PrintQueueModule() {
  static const LoadedModule module =
      LoadModule(kPrintQueueModuleFile, kPrintQueueModuleEntry, kPrintQueueInterfaceVersion);
  return module;
}

}  // namespace

bool PrintQueuePort::Names(std::string_view printer_path) {
  return printer_path.starts_with(kPrintQueuePrefix);
}

PrintQueuePort::~PrintQueuePort() {
  if (queue_ != nullptr) calls_->destroy(queue_);
}

void PrintQueuePort::Check(int code) const {
  if (code == 0) return;
  throw Error(code, calls_->failure_source(queue_), calls_->failure_cause(queue_));
}

void PrintQueuePort::Open() {
  if (queue_ == nullptr) {
    const LoadedModule& module = PrintQueueModule();
    if (module.calls == nullptr) {
      throw Error(kDeviceTimeout, "printer " + path_,
                  "the print-queue module cannot be loaded: " + module.failure);
    }
    calls_ = static_cast<const PrintQueueCalls*>(module.calls);
    queue_ = calls_->create(path_.c_str());
    if (queue_ == nullptr) throw Error(kDeviceFault, "printer " + path_, "out of memory");
    if (title_) calls_->set_title(queue_, title_->data(), title_->size());
  }
  Check(calls_->open(queue_));
}

void PrintQueuePort::Flush() {
  if (pending_.empty() || queue_ == nullptr) return;
  const std::vector<char> statement = std::move(pending_);
  pending_.clear();
  Check(calls_->send(queue_, statement.data(), statement.size()));
}

void PrintQueuePort::EndPrintout() {
  // Whatever is still unsent belongs to a statement that failed: it is not part of the printout.
  pending_.clear();
  if (queue_ != nullptr) Check(calls_->end_printout(queue_));
}

void PrintQueuePort::SetTitle(std::string_view title) {
  title_ = title;
  if (queue_ != nullptr) calls_->set_title(queue_, title_->data(), title_->size());
}

}  // namespace lumivant
