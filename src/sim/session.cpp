#include "sim/session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

namespace quorvik::sim {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kBanner = "\r\nQuorvik ADSL Router\r\n\r\n";
constexpr std::string_view kPasswordPrompt = "Enter password: ";
constexpr std::string_view kLoginIncorrect = "\r\nLogin incorrect\r\n";
// The refusal-prompt fault asks again with a prompt that holds ">".
constexpr std::string_view kRefusalPrompt = "Password> ";

// The negotiate fault's offers, as a standard Telnet server makes them:
// DO TERMINAL-TYPE, WILL ECHO, WILL SUPPRESS-GO-AHEAD, DO NAWS.
constexpr std::array<TelnetOption, 4> kOffers{{{TelnetInput::kDo, 24},
                                               {TelnetInput::kWill, 1},
                                               {TelnetInput::kWill, 3},
                                               {TelnetInput::kDo, 31}}};
constexpr std::uint32_t kBytePromptGapMs = 50;
constexpr std::uint8_t kEcho = 1, kSuppressGoAhead = 3;
// The telnet option's offers: the router echoes, and no GO AHEAD is sent,
// which a client takes for character mode.
constexpr std::array<TelnetOption, 2> kPersonOffers{
    {{TelnetInput::kWill, kEcho}, {TelnetInput::kWill, kSuppressGoAhead}}};

// The big-listing fault: 1024 lines of 64 bytes before a command's output.
constexpr int kBigListingLines = 1024;

// With the garbage fault the banner opens with Telnet option offers (IAC
// WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD) and carries a NUL and high bytes;
// the password prompt follows in a later segment, so a reader that ends a
// read's text at a NUL still finds it.
constexpr std::string_view kGarbageBanner =
    "\xff\xfb\x01\xff\xfb\x03\r\nQuorvik ADSL Router\0\x9b\xe2\x80\r\n\r\n"sv;
constexpr std::uint32_t kPromptAfterGarbageMs = 300;

// Bytes a noisy line or a confused Telnet peer puts between output lines.
// None is "\n", ">" or a NUL, so the lines around them keep their meaning.
constexpr std::array<std::string_view, 7> kGarbagePieces{
    "\xff\xfb\x01", "\xff\xfd\x03", "\xff\xfe\x18", "\x8f", "\xa3\xc4", "\xfe", "\x80\x81\x82"};

// The split fault: pieces of 1..5 bytes; the first comes 30..120 ms after
// the input, the others 10..40 ms apart. A long text has its gaps shrunk
// so that its last piece comes at most kSplitSpreadMs after the input: even
// a long listing arrives well within the console's five-second wait.
constexpr int kPieceMin = 1, kPieceMax = 5;
constexpr int kFirstDelayMin = 30, kFirstDelayMax = 120;
constexpr int kPieceDelayMin = 10, kPieceDelayMax = 40;
constexpr std::uint64_t kSplitSpreadMs = 2000;

std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

SimSession::SimSession(const SimOptions& options, CommandRunner& runner, std::uint32_t seed)
    : options_(options), runner_(runner), random_(seed) {}

void SimSession::Start() {
  const bool negotiateFault = options_.Has(Fault::kNegotiate);
  negotiates_ = negotiateFault || options_.telnet;
  telnet_ = negotiates_ || options_.Has(Fault::kGarbage);
  if (!negotiates_) {
    PrintBanner();
    return;
  }
  std::string offers;
  for (const TelnetOption& offer : negotiateFault ? std::span<const TelnetOption>(kOffers)
                                                  : std::span<const TelnetOption>(kPersonOffers)) {
    offers += static_cast<char>(TelnetInput::kIac);
    offers += static_cast<char>(offer.verb);
    offers += static_cast<char>(offer.option);
    (offer.verb == TelnetInput::kWill ? ours_ : theirs_)[offer.option] = OptionState::kWantYes;
  }
  Print(std::move(offers));
  if (!negotiateFault) {
    PrintBanner();
    return;
  }
  awaited_.assign(kOffers.begin(), kOffers.end());
  bannerDue_ = true;
}

void SimSession::PrintBanner() {
  bannerDue_ = false;
  if (options_.Has(Fault::kGarbage)) {
    Print(std::string(kGarbageBanner));
    Print(std::string(kPasswordPrompt), kPromptAfterGarbageMs);
  } else if (options_.Has(Fault::kBytePrompt)) {
    Print(LineEnds(std::string(kBanner)));
    for (char c : kPasswordPrompt) Print(std::string(1, c), kBytePromptGapMs);
  } else {
    Print(LineEnds(std::string(kBanner)) + std::string(kPasswordPrompt));
  }
}

void SimSession::TakeAnswers(const std::vector<TelnetOption>& options) {
  if (negotiates_) {
    for (const TelnetOption& command : options) Negotiate(command);
  }
  for (const TelnetOption& answer : options) {
    // WILL or WONT answers a DO, DO or DONT answers a WILL.
    const bool toDo = answer.verb == TelnetInput::kWill || answer.verb == TelnetInput::kWont;
    std::erase_if(awaited_, [&](const TelnetOption& offer) {
      return offer.option == answer.option && (offer.verb == TelnetInput::kDo) == toDo;
    });
  }
  if (bannerDue_ && awaited_.empty()) PrintBanner();
}

void SimSession::Negotiate(const TelnetOption& command) {
  const std::uint8_t option = command.option;
  OptionState& mine = ours_[option];
  OptionState& yours = theirs_[option];
  switch (command.verb) {
    case TelnetInput::kDo:
      if (option != kEcho && option != kSuppressGoAhead) {
        SendOption(TelnetInput::kWont, option);
      } else if (mine == OptionState::kNo) {
        SendOption(TelnetInput::kWill, option);
      }
      mine = option == kEcho || option == kSuppressGoAhead ? OptionState::kYes : OptionState::kNo;
      break;
    case TelnetInput::kDont:
      if (mine == OptionState::kYes) SendOption(TelnetInput::kWont, option);
      mine = OptionState::kNo;
      break;
    case TelnetInput::kWill:
      // Only the options it asked for (the negotiate fault's) are taken.
      if (yours == OptionState::kNo) SendOption(TelnetInput::kDont, option);
      if (yours == OptionState::kWantYes) yours = OptionState::kYes;
      break;
    default:  // WONT
      if (yours == OptionState::kYes) SendOption(TelnetInput::kDont, option);
      yours = OptionState::kNo;
      break;
  }
}

void SimSession::SendOption(std::uint8_t verb, std::uint8_t option) {
  Print(std::string{static_cast<char>(TelnetInput::kIac), static_cast<char>(verb),
                    static_cast<char>(option)});
}

bool SimSession::CharacterMode() const {
  return negotiates_ && ours_[kEcho] == OptionState::kYes;
}

bool SimSession::ClientEchoes() const {
  // It refused the router's ECHO (or took it back): it echoes for itself.
  return negotiates_ && ours_[kEcho] == OptionState::kNo;
}

void SimSession::Feed(std::string_view bytes) {
  if (Ended()) return;
  std::string data;
  if (telnet_) {
    std::vector<TelnetOption> options;
    telnetInput_.Take(bytes, data, options);
    TakeAnswers(options);
  } else {
    data.assign(bytes);
  }
  for (const char c : data) {
    if (Ended()) break;
    if (afterCr_) {
      afterCr_ = false;
      if (c == '\n' || c == '\0') continue;
    }
    if (c == '\n') {
      EndLine("\n");
    } else if (c == '\r' && telnet_) {
      // CR LF, CR NUL or a bare CR: whatever follows the CR, the line ends.
      EndLine("\r\n");
      afterCr_ = true;
    } else if ((c == '\x7f' || c == '\b') && CharacterMode()) {
      EraseCharacter();
    } else {
      pending_ += c;
    }
  }
  if (Ended()) {
    pending_.clear();
  } else if (pending_.size() > kMaxLineBytes) {
    // The rest of the line is thrown away as it comes; its end is answered.
    pending_.clear();
    echoed_ = 0;
    overLong_ = true;
  } else {
    EchoTyped();
  }
}

void SimSession::RefuseLongLine() {
  if (phase_ == Phase::kCommands && !silent_) {
    Print("\r\nERROR: line too long\r\n" + std::string(kPrompt));
  }
}

void SimSession::EndLine(std::string_view lineEnd) {
  std::string line = std::move(pending_);
  pending_.clear();
  line.append(lineEnd);
  // A line thrown away in part as it came is answered as a whole. What
  // character mode echoed of it counts until its command has answered.
  if (std::exchange(overLong_, false) || line.size() > kMaxLineBytes) {
    RefuseLongLine();
  } else {
    HandleLine(line);
  }
  echoed_ = 0;
}

void SimSession::EraseCharacter() {
  if (pending_.empty()) return;
  pending_.pop_back();
  if (echoed_ > pending_.size()) {
    echoed_ = pending_.size();
    Print("\b \b");
  }
}

void SimSession::EchoTyped() {
  if (!CharacterMode() || phase_ != Phase::kCommands || silent_) return;
  if (pending_.size() > echoed_) Print(pending_.substr(echoed_));
  echoed_ = pending_.size();
}

std::vector<OutputChunk> SimSession::TakeOutput() {
  return std::exchange(output_, {});
}

void SimSession::HandleLine(const std::string& line) {
  if (phase_ == Phase::kPassword) {
    HandlePassword(WithoutLineEnd(line));
  } else if (!silent_) {
    HandleCommand(line);
  }
}

void SimSession::HandlePassword(std::string_view password) {
  // The password is not echoed.
  const bool refuseAll = options_.Has(Fault::kWrongPassword) || options_.Has(Fault::kRefusalPrompt);
  if (!refuseAll && (password == options_.password || runner_.AcceptsPassword(password))) {
    phase_ = Phase::kCommands;
    Print(LineEnds("\r\n") + std::string(kPrompt));
    silent_ = options_.Has(Fault::kSilentAfterLogin);
    if (options_.Has(Fault::kDropAfterLines) && options_.dropAfterLines <= 0)
      phase_ = Phase::kEnded;
    return;
  }
  if (++failedPasswords_ >= kPasswordAttempts) {
    Print(LineEnds(std::string(kLoginIncorrect)));
    phase_ = Phase::kEnded;
    return;
  }
  Print(LineEnds(std::string(kLoginIncorrect)) +
        std::string(options_.Has(Fault::kRefusalPrompt) ? kRefusalPrompt : kPasswordPrompt));
}

void SimSession::HandleCommand(const std::string& line) {
  ++commandLines_;
  bool close = false;
  std::string output = options_.Refuses(WithoutLineEnd(line))
                           ? std::string("ERROR: refused\r\n")
                           : runner_.RunCommand(WithoutLineEnd(line), close);
  // A restart run by the command ends this session too.
  close = close || Ended();
  if (options_.Has(Fault::kBigListing)) {
    std::string listing;
    for (int n = 1; n <= kBigListingLines; ++n) {
      char entry[16];
      std::snprintf(entry, sizeof entry, "entry %04d ", n);
      listing += entry + std::string(64 - 2 - std::strlen(entry), '-') + "\r\n";
    }
    output = listing + output;
  }
  if (options_.Has(Fault::kGarbage)) output = WithGarbageLines(output);
  output = LineEnds(std::move(output));

  // What character mode has echoed already is not echoed again. (The echo
  // may be empty while echoed_ is not: a client that took the echo back
  // after typing part of the line echoes the rest itself.)
  const std::string fullEcho = Echo(line);
  const std::string echo = fullEcho.substr(std::min(echoed_, fullEcho.size()));
  std::string reply = echo + output;
  if (options_.Has(Fault::kCloseMidReply) && commandLines_ == 1) {
    // Half of the output, no prompt, then the line goes dead.
    reply = echo + output.substr(0, output.size() / 2);
    close = true;
  }
  if (!close) reply += kPrompt;
  Print(std::move(reply));
  if (close || (options_.Has(Fault::kDropAfterLines) && commandLines_ >= options_.dropAfterLines)) {
    phase_ = Phase::kEnded;
  }
}

std::string SimSession::Echo(const std::string& line) const {
  if (ClientEchoes()) return {};
  const bool bareLineFeed = line.size() < 2 || line[line.size() - 2] != '\r';
  if (options_.Has(Fault::kCrLfEcho) && bareLineFeed) {
    return line.substr(0, line.size() - 1) + "\r\n";
  }
  return line;
}

void SimSession::Print(std::string text, std::uint32_t delayMs) {
  if (silent_ || text.empty()) return;
  const bool split = phase_ != Phase::kPassword && options_.Has(Fault::kSplitOutput);
  if (!split) {
    output_.push_back({std::move(text), delayMs});
    return;
  }
  const std::size_t firstPiece = output_.size();
  std::uint64_t spread = 0;
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    const auto size =
        static_cast<std::size_t>(std::uniform_int_distribution<int>(kPieceMin, kPieceMax)(random_));
    const int delay =
        first ? std::uniform_int_distribution<int>(kFirstDelayMin, kFirstDelayMax)(random_)
              : std::uniform_int_distribution<int>(kPieceDelayMin, kPieceDelayMax)(random_);
    output_.push_back({text.substr(pos, size), static_cast<std::uint32_t>(delay)});
    spread += static_cast<std::uint32_t>(delay);
    pos += size;
    first = false;
  }
  if (spread <= kSplitSpreadMs) return;
  // Each gap scaled down (rounding down, so the pieces still come in order
  // and apart where the scale leaves a gap at all).
  for (std::size_t i = firstPiece; i < output_.size(); ++i) {
    output_[i].delayMs = static_cast<std::uint32_t>(output_[i].delayMs * kSplitSpreadMs / spread);
  }
}

std::string SimSession::LineEnds(std::string text) const {
  if (!options_.Has(Fault::kCrNul)) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A command line's "\r\n" on a terminal that adds a CR before each LF
    // is "\r\r\n", and the Telnet server sends its first, bare CR as CR NUL.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') out += "\r\0"sv;
    out += text[i];
  }
  return out;
}

std::string SimSession::GarbageLine() {
  std::string line;
  const int pieces = std::uniform_int_distribution<int>(1, 3)(random_);
  for (int i = 0; i < pieces; ++i) {
    const auto pick =
        std::uniform_int_distribution<std::size_t>(0, kGarbagePieces.size() - 1)(random_);
    line += kGarbagePieces[pick];
  }
  return line + "\r\n";
}

std::string SimSession::WithGarbageLines(const std::string& output) {
  // One garbage line right after the echo, then now and then between lines.
  std::string result = GarbageLine();
  std::size_t pos = 0;
  while (pos < output.size()) {
    std::size_t end = output.find('\n', pos);
    end = end == std::string::npos ? output.size() : end + 1;
    result.append(output, pos, end - pos);
    if (std::uniform_int_distribution<int>(0, 1)(random_) == 1) result += GarbageLine();
    pos = end;
  }
  return result;
}

}  // namespace quorvik::sim
