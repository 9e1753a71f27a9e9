#include "app/console_app.h"

#include "app/console_sheet.h"
#include "app/login_dialog.h"
#include "channel/reporter_switch.h"
#include "dialogs/desktop_reporter.h"
#include "platform/settings_store.h"
#include "ui/desktop.h"

namespace quorvik {

ConsoleApp::ConsoleApp(Desktop& desktop, AppServices services)
    : desktop_(desktop),
      services_(std::move(services)),
      reporter_(std::make_unique<DesktopReporter>(desktop_)),
      reports_(std::make_unique<ReporterSwitch>(*reporter_)),
      router_(std::make_unique<RouterSession>(
          services_.network, services_.clock, *reports_,
          RouterSession::ChannelSetup{services_.transcript, services_.pace, services_.waitHook})) {
  desktop_.SetMasker([this](std::string_view text) { return router_->Masked(text); });
}

ConsoleApp::~ConsoleApp() = default;

int ConsoleApp::Run() {
  router_->DropConnection();
  unsavedChanges_ = UnsavedChanges{};
  lineSession_ = LineSessionState{};
  changeSettings_ = services_.changes;
  if (!changeSettings_.preview) {
    changeSettings_.preview =
        services_.settings.ReadValue(ConsoleSheet::kPreviewSetting).value_or("0") == "1";
  }

  // A damaged settings file is moved aside by the first read that finds
  // it: read before the Log In dialog, so that its box comes first.
  services_.settings.ReadValue(LoginDialog::kAddressValue);
  if (const std::optional<SettingsKeptAside> kept = services_.settings.DamagedFileKeptAside()) {
    desktop_.MessageBox(KeptAsideText(*kept), "Warning");
  }

  // OK ends the dialog only once its address and password have logged in.
  LoginDialog login(desktop_, *router_, services_.settings, services_.loginHint,
                    services_.loginPassword);
  if (desktop_.RunModal(login) != kOk) return 0;

  {
    ConsoleSheet sheet(
        desktop_,
        SheetServices{*router_, services_.clock, services_.settings, unsavedChanges_, lineSession_,
                      services_.defaultsFile, reports_.get(), &changeSettings_,
                      services_.lineHistoryFile.empty() ? nullptr : &services_.lineHistoryFile});
    desktop_.RunSheet(sheet);
  }
  // However the sheet ended, the connection goes with it.
  router_->DropConnection();
  return 0;
}

}  // namespace quorvik
