#include "sim/demo_router.h"

#include <random>

#include "sim/router_setups.h"
#include "sim/sim_router.h"
#include "sim/sim_server.h"

namespace quorvik::sim {

std::string RandomDemoPassword() {
  static constexpr char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
  std::random_device device;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string password;
  for (int i = 0; i < 8; ++i) password += kAlphabet[pick(device)];
  return password;
}

DemoRouter::DemoRouter(DemoSetUp setUp) : password_(RandomDemoPassword()) {
  SimOptions options;
  options.password = password_;
  options.keepReceived = false;
  router_ = std::make_unique<SimRouter>(
      options, clock_,
      setUp == DemoSetUp::kMultiplePvc ? MultiplePvcRouterState() : DemoRouterState());
  server_ = std::make_unique<SimServer>(*router_);
}

DemoRouter::~DemoRouter() {
  Stop();
}

bool DemoRouter::Start() {
  if (!server_->Listen(kHost, 0)) return false;
  server_->Start();
  return true;
}

void DemoRouter::Stop() {
  if (server_) server_->Stop();
}

std::uint16_t DemoRouter::port() const {
  return server_->port();
}

}  // namespace quorvik::sim
