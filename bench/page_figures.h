// The page bench's figures: each operation's sums over the runs, and the
// side-by-side table of the two paces against their goals.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace quorvik::bench {

// What each operation's goal in the prompt pace is, as a share of its
// fixed-pace time.
enum class Goal { kNone, kRead, kApply };

struct Figures {
  const char* what;
  Goal goal = Goal::kNone;
  double wall = 0, floor = 0, cpu = 0, worstRatio = 0;
  double lines = 0, logins = 0;  // what the console sent (the passwords not as lines)
  int runs = 0;
  void Add(double w, double f, double c, long sentLines, long madeLogins) {
    wall += w;
    floor += f;
    cpu += c;
    lines += static_cast<double>(sentLines - madeLogins);
    logins += static_cast<double>(madeLogins);
    worstRatio = std::max(worstRatio, f > 0 ? w / f : 0.0);
    ++runs;
  }
  double mean(double total) const { return runs ? total / runs : 0; }
  void Print() const {
    if (runs == 0) return;
    std::printf("%-44s %9.1f %9.1f %8.4f %8.4f %9.2f\n", what, mean(wall), mean(floor),
                floor > 0 ? wall / floor : 0.0, worstRatio, mean(cpu));
  }
};

struct AllFigures {
  Figures lineRead{"Line Configuration: first read", Goal::kRead};
  Figures lineApply{"Line Configuration: Apply (normal ending)", Goal::kApply};
  Figures inboundRead{"Inbound: opening read (2 rules)", Goal::kRead};
  Figures inboundAdd{"Inbound: Add (and the list read again)"};
  Figures pvcRead{"Multiple PVC: opening read (8 PVCs)", Goal::kRead};
  Figures pvcApply{"Multiple PVC: Apply of 8 rows", Goal::kApply};
  Figures dhcpRead{"DHCP: first read", Goal::kRead};
  Figures dhcpApply{"DHCP: Apply of a server", Goal::kApply};
  Figures routeRead{"Route Table: first read", Goal::kRead};
  Figures routeAdd{"Route Table: Add (and the table read again)"};
  Figures routeRefresh{"Route Table: one refresh (ReadRouteList)", Goal::kRead};
  Figures snmpRead{"SNMP: first read", Goal::kRead};
  Figures snmpAdd{"SNMP: Add (and the list read again)"};

  std::vector<const Figures*> All() const {
    return {&lineRead,  &lineApply, &inboundRead, &inboundAdd,   &pvcRead,  &pvcApply, &dhcpRead,
            &dhcpApply, &routeRead, &routeAdd,    &routeRefresh, &snmpRead, &snmpAdd};
  }
  void Print() const {
    std::printf("%-44s %9s %9s %8s %8s %9s\n", "operation (mean of runs)", "wall ms", "floor ms",
                "ratio", "worst", "cpu ms");
    for (const Figures* f : All()) f->Print();
  }
};

// The two paces side by side; false when a goal was missed.
inline bool PrintSideBySide(const AllFigures& fixed, const AllFigures& prompt,
                            const bench::RouterRoundTrips& router) {
  std::printf("%-44s %9s %9s %8s %6s %9s %9s %7s\n", "operation (mean of runs)", "fixed ms",
              "prompt ms", "share", "goal", "slept ms", "router ms", "over");
  bool met = true;
  const std::vector<const Figures*> f = fixed.All(), p = prompt.All();
  for (std::size_t i = 0; i < f.size(); ++i) {
    const Figures& a = *f[i];
    const Figures& b = *p[i];
    if (a.runs == 0 || b.runs == 0) continue;
    const double share = b.mean(b.wall) / a.mean(a.wall);
    const double goal = b.goal == Goal::kRead ? 0.05 : b.goal == Goal::kApply ? 0.25 : 0;
    const double routerMs = b.mean(b.lines) * router.lineMs + b.mean(b.logins) * router.loginMs;
    char goalText[16] = "-";
    if (goal > 0) {
      std::snprintf(goalText, sizeof goalText, "%s%.0f%%", share <= goal ? "" : "!", goal * 100);
      met = met && share <= goal;
    }
    std::printf("%-44s %9.1f %9.1f %7.2f%% %6s %9.1f %9.2f %6.1fx\n", a.what, a.mean(a.wall),
                b.mean(b.wall), share * 100, goalText, b.mean(b.floor), routerMs,
                (b.mean(b.wall) - b.mean(b.floor)) / routerMs);
  }
  std::printf(
      "router's own round trips over loopback: login %.2f ms, line %.3f ms "
      "(\"!\" marks a goal missed)\n",
      router.loginMs, router.lineMs);
  return met;
}

}  // namespace quorvik::bench
