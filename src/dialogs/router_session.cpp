#include "dialogs/router_session.h"

#include "channel/channel_messages.h"
#include "channel/command_channel.h"
#include "ui/desktop.h"

namespace quorvik {

namespace {

constexpr char kErrorCaption[] = "Error";

}  // namespace

RouterListing RouterListing::Reply(std::string line, std::uint32_t limitMs) {
  RouterListing listing;
  listing.line = std::move(line);
  listing.limitMs = limitMs;
  return listing;
}

RouterListing RouterListing::List(std::string line, std::string startKey,
                                  std::vector<std::string> endKeys, std::string timeoutText) {
  RouterListing listing;
  listing.line = std::move(line);
  listing.startKey = std::move(startKey);
  listing.endKeys = std::move(endKeys);
  listing.timeoutText = std::move(timeoutText);
  return listing;
}

std::string RouterRead::Listing(const RouterListing& listing) {
  std::string text;
  if (failed_) return text;
  CommandChannel& channel = session_.channel();
  if (listing.endKeys.empty()) {
    // The channel shows its own box for each failure (none when cut short).
    failed_ = quiet_ ? !channel.TrySendAndCollect(listing.line, text, listing.limitMs)
                     : !channel.SendAndCollect(listing.line, text, listing.limitMs);
    if (failed_) text.clear();
    return text;
  }
  CommandChannel::ListRead read;
  read.line = listing.line;
  read.startKey = listing.startKey;
  for (const std::string& key : listing.endKeys) read.endKeys.push_back(key);
  read.allEndKeys = listing.allEndKeys;
  read.ignoreCase = listing.ignoreCase;
  read.pauseMs = listing.pauseMs;
  read.limitMs = listing.limitMs;
  read.readSize = listing.readSize;
  const CommandChannel::ListStatus status = channel.ReadList(read, text);
  if (status == CommandChannel::ListStatus::kOk) return text;
  failed_ = true;
  text.clear();
  if (quiet_ || channel.WaitCancelled()) return text;
  switch (status) {
    case CommandChannel::ListStatus::kNoConnection:
      desktop_.MessageBox(std::string(messages::kNoConnectionText), kErrorCaption);
      break;
    case CommandChannel::ListStatus::kTimeout:
      desktop_.MessageBox(listing.timeoutText, kErrorCaption);
      break;
    case CommandChannel::ListStatus::kSendFailed:
    case CommandChannel::ListStatus::kOk:
      break;
  }
  return text;
}

bool RouterRead::cutShort() const {
  return failed_ && session_.WaitCancelled();
}

RouterSession::RouterSession(CommandChannel& channel) : channel_(channel) {}

RouterSession::RouterSession(Network& network, Clock& clock, ChannelReporter& reporter,
                             const ChannelSetup& setup)
    : owned_(std::make_unique<CommandChannel>(network, clock, reporter)), channel_(*owned_) {
  channel_.SetTranscript(setup.transcript);
  channel_.SetPace(setup.pace);
  channel_.SetWaitHook(setup.waitHook);
}

RouterSession::~RouterSession() = default;

RouterRead RouterSession::StartRead(Desktop& desktop, Login login, Report report) {
  const bool failed = login == Login::kFresh && !LogInAfresh();
  return RouterRead(*this, desktop, report == Report::kQuiet, failed);
}

bool RouterSession::LogInAfresh() {
  return channel_.ReconnectRouter(0);
}

bool RouterSession::Connected() const {
  return channel_.IsOpen();
}

bool RouterSession::CheckConnected(Desktop& desktop) const {
  if (channel_.IsOpen()) return true;
  desktop.MessageBox(std::string(messages::kNoConnectionText), kErrorCaption);
  return false;
}

void RouterSession::AddSecret(std::string secret) {
  channel_.AddSecret(std::move(secret));
}

void RouterSession::AddSecretMarker(std::string marker) {
  channel_.AddSecretMarker(std::move(marker));
}

std::string RouterSession::Masked(std::string_view text) const {
  return MaskSecrets(text, channel_);
}

bool RouterSession::IsLoginPassword(std::string_view text) const {
  return text == channel_.RouterPassword();
}

bool RouterSession::WaitCancelled() const {
  return channel_.WaitCancelled();
}

bool RouterSession::LogIn(std::string address, std::string password) {
  channel_.SetRouterPassword(std::move(password));
  channel_.SetRouterAddress(std::move(address));
  return channel_.RouterLogin();
}

void RouterSession::MoveTo(std::string address) {
  channel_.SetRouterAddress(std::move(address));
}

struct RouterSession::MutedReports::Muted {
  explicit Muted(CommandChannel& channel) : reports(channel) {}
  CommandChannel::MutedReports reports;
};

RouterSession::MutedReports::MutedReports(RouterSession& session)
    : muted_(std::make_unique<Muted>(session.channel())) {}

RouterSession::MutedReports::~MutedReports() = default;

void RouterSession::DropConnection() {
  channel_.DropConnection();
}

Pace RouterSession::pace() const {
  return channel_.pace();
}

void RouterSession::SetPace(Pace pace) {
  channel_.SetPace(pace);
}

Clock& RouterSession::clock() {
  return channel_.clock();
}

}  // namespace quorvik
