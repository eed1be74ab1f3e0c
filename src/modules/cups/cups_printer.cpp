#include "modules/cups/cups_printer.h"

#include <cups/cups.h>

#include "console/error.h"
#include "modules/cups/print_queue_interface.h"

namespace lumivant {

namespace {

constexpr std::string_view kPrefix = kPrintQueuePrefix;
constexpr std::string_view kRawMark = "?raw";
// Connecting, and waiting for any one answer: a scheduler that does not answer abandons the
// printout well within ten seconds.
constexpr int kConnectMilliseconds = 3000;
constexpr double kAnswerSeconds = 3.0;

bool Succeeded(ipp_status_t status) {
  return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

}  // namespace

bool CupsPrinter::Names(std::string_view printer_path) {
  return printer_path.starts_with(kPrefix);
}

CupsPrinter::CupsPrinter(std::string_view printer_path) : format_(CUPS_FORMAT_TEXT) {
  std::string_view destination = printer_path.substr(kPrefix.size());
  if (destination.ends_with(kRawMark)) {
    destination.remove_suffix(kRawMark.size());
    format_ = CUPS_FORMAT_RAW;
  }
  queue_ = destination;
}

CupsPrinter::~CupsPrinter() {
  // A printout still open when the program ends is finished, as a spool file keeps what was
  // written to it.
  if (job_ != 0 && http_ != nullptr) cupsFinishDocument(http_, queue_.c_str());
  Disconnect();
}

int CupsPrinter::OnTimeout(http_t*, void* self) {
  static_cast<CupsPrinter*>(self)->timed_out_ = true;
  return 0;  // give up the request
}

void CupsPrinter::Disconnect() {
  if (http_ != nullptr) httpClose(http_);
  http_ = nullptr;
}

void CupsPrinter::Fail(int code) {
  const std::string cause = timed_out_         ? "the print scheduler did not answer"
                            : http_ == nullptr ? "the print scheduler is not reachable"
                                               : cupsLastErrorString();
  // The connection may be in the middle of a request; the next one starts afresh.
  job_ = 0;
  Disconnect();
  pending_.clear();
  throw Error(code, "printer cups:" + queue_, cause);
}

void CupsPrinter::Connect() {
  if (http_ != nullptr) return;
  timed_out_ = false;
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                       kConnectMilliseconds, nullptr);
  if (http_ == nullptr) Fail(kDeviceTimeout);  // the scheduler is not reachable
  httpSetTimeout(http_, kAnswerSeconds, &CupsPrinter::OnTimeout, this);
}

// Each request is built here on the connection of its own, with its timeout: libcups's
// conveniences for finding a destination fall back to a connection without one.
ipp_t* CupsPrinter::Request(ipp_t* request) {
  timed_out_ = false;
  ipp_t* response = cupsDoRequest(http_, request, "/");
  if (response != nullptr && Succeeded(ippGetStatusCode(response))) return response;
  const ipp_status_t status = response != nullptr ? ippGetStatusCode(response) : cupsLastError();
  ippDelete(response);
  if (timed_out_) Fail(kDeviceTimeout);
  if (status == IPP_STATUS_ERROR_NOT_FOUND) Fail(kDeviceUnavailable);  // no such queue
  // Not accepting jobs, or the scheduler cannot serve the request: not ready.
  Fail(kDeviceTimeout);
}

ipp_t* CupsPrinter::QueueRequest(int operation) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue_.c_str());
  ipp_t* request = ippNewRequest(static_cast<ipp_op_t>(operation));
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

void CupsPrinter::Open() {
  Connect();
  if (queue_.empty()) {
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    ipp_t* response = Request(request);
    ipp_attribute_t* name = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
    if (name != nullptr) queue_ = ippGetString(name, 0, nullptr);
    ippDelete(response);
    if (queue_.empty()) Fail(kDeviceUnavailable);  // no default destination
  }
  ipp_t* request = QueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "printer-is-accepting-jobs");
  ipp_t* response = Request(request);
  ipp_attribute_t* accepting =
      ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
  const bool refuses = accepting != nullptr && !ippGetBoolean(accepting, 0);
  ippDelete(response);
  if (refuses) Fail(kDeviceTimeout);
}

void CupsPrinter::Flush() {
  if (pending_.empty()) return;
  Connect();
  if (job_ == 0) {
    ipp_t* request = QueueRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title_.c_str());
    ipp_t* response = Request(request);
    ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER);
    const int job = id != nullptr ? ippGetInteger(id, 0) : 0;
    ippDelete(response);
    if (job == 0) Fail(kDeviceFault);
    if (cupsStartDocument(http_, queue_.c_str(), job, title_.c_str(), format_, 1) !=
        HTTP_STATUS_CONTINUE) {
      Fail(kDeviceFault);
    }
    job_ = job;
  }
  if (cupsWriteRequestData(http_, pending_.data(), pending_.size()) != HTTP_STATUS_CONTINUE) {
    Fail(kDeviceFault);
  }
  pending_.clear();
}

void CupsPrinter::EndPrintout() {
  // Whatever is still unsent belongs to a statement that failed: it is not part of the printout.
  pending_.clear();
  if (job_ == 0) return;
  job_ = 0;
  const ipp_status_t status = cupsFinishDocument(http_, queue_.c_str());
  if (!Succeeded(status)) Fail(kDeviceFault);
}

}  // namespace lumivant
