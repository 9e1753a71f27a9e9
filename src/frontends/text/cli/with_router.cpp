#include <iostream>

#include "app/pace_setting.h"
#include "channel/command_channel.h"
#include "channel/transcript.h"
#include "frontends/text/cli/subcommand.h"
#include "frontends/text/exec_command.h"
#include "frontends/text/login_inputs.h"
#include "platform/clock.h"
#include "platform/escape.h"
#include "platform/settings_store.h"
#include "platform/tcp_connection.h"

namespace quorvik {
namespace {

bool HasControlCharacter(const std::string& text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return true;
  }
  return false;
}

}  // namespace

int UsageError(const std::string& message) {
  std::cerr << "quorvik-cli: " << EscapeBytes(message) << '\n';
  return kExitUsage;
}

int WithRouter(const CliContext& context, ChannelReporter& reporter,
               const std::function<int(CommandChannel&, Clock&)>& run, WaitHook* waitHook) {
  const ProgramOptions& options = context.options;
  // The settings file is read only for what the command line leaves open.
  std::optional<IniSettingsStore> settings;
  const auto saved = [&settings]() -> SettingsStore& {
    if (!settings) settings.emplace(IniSettingsStore::DefaultPath());
    return *settings;
  };
  std::string address = options.address;
  if (address.empty()) address = SavedRouterAddress(saved());
  std::optional<Pace> pace = context.pace;
  if (!pace) pace = SavedPace(saved());
  PasswordResult password = ObtainPassword(
      options.passwordFile.empty() ? std::nullopt
                                   : std::optional<std::filesystem::path>(options.passwordFile));
  if (!password.password) return UsageError(password.error);
  if (HasControlCharacter(*password.password)) {
    return UsageError("the password holds a control character; it is not sent to the router");
  }
  std::optional<Transcript> transcript;
  if (!options.transcript.empty()) {
    transcript.emplace(options.transcript);
    if (!transcript->ok()) {
      return UsageError("cannot write the transcript " + options.transcript + ": " +
                        transcript->error());
    }
  }

  TcpOptions tcp;
  tcp.connectTo = context.connectTo;
  tcp.waitHook = waitHook;
  TcpNetwork network(tcp);
  SystemClock clock(waitHook);
  CommandChannel channel(network, clock, reporter);
  channel.SetWaitHook(waitHook);
  if (transcript) channel.SetTranscript(&*transcript);
  channel.SetRouterAddress(address);
  channel.SetRouterPassword(*password.password);
  channel.SetPace(*pace);
  return run(channel, clock);
}

}  // namespace quorvik
