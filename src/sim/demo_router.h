// DemoRouter: the simulated router that `--demo` serves on loopback for the
// whole run of a front end, with a fresh random password the front end
// tells its user. Its clock has no wait hook: the server's threads must
// never run a front end's events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/clock.h"

namespace quorvik::sim {

class SimRouter;
class SimServer;

// The configuration the demo router starts from (router_setups.h).
enum class DemoSetUp {
  kPppoe,        // DemoRouterState(): "demo", PPPoE with NAT and two inbound rules
  kMultiplePvc,  // MultiplePvcRouterState(): eight PVCs
};

class DemoRouter {
 public:
  static constexpr char kHost[] = "127.0.0.1";

  explicit DemoRouter(DemoSetUp setUp = DemoSetUp::kPppoe);
  ~DemoRouter();  // stops the server
  DemoRouter(const DemoRouter&) = delete;
  DemoRouter& operator=(const DemoRouter&) = delete;

  // Listens on a free port of 127.0.0.1 and starts serving. False when no
  // port can be had.
  bool Start();
  void Stop();
  std::uint16_t port() const;
  const std::string& password() const { return password_; }
  // The line the Log In dialog shows.
  std::string LoginHint() const { return "Demo router password: " + password_; }

 private:
  SystemClock clock_;
  std::string password_;
  std::unique_ptr<SimRouter> router_;
  std::unique_ptr<SimServer> server_;
};

// Eight characters from an alphabet without look-alikes (no 0/o, 1/l/i).
std::string RandomDemoPassword();

}  // namespace quorvik::sim
