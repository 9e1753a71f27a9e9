#include "monitor/line_metrics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quorvik {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

MonitorSample Up(std::int64_t ms) {
  MonitorSample s;
  s.unixMs = ms;
  s.linkUp = true;
  s.downRateFast = 0;
  s.downRateInterleaved = 7520;
  s.upRateFast = 0;
  s.upRateInterleaved = 864;
  s.downNoiseMargin = 12.5;
  s.upNoiseMargin = 9;
  s.downAttenuation = 19.5;
  s.upAttenuation = 11;
  s.downOutputPower = 18;
  s.upOutputPower = 13.25;
  s.txPackets = 100;
  s.rxGoodPackets = 200;
  s.rxBadPackets = 3;
  return s;
}

TEST(LineMetricsTest, TheLastSampleAndTheCountsInTheTextFormat) {
  LineMetrics metrics;
  metrics.RecordSample(Up(1000));
  MonitorSample down;
  down.unixMs = 4000;
  metrics.RecordSample(down);
  metrics.RecordFailure();
  metrics.RecordSample(Up(10500));
  const std::string text = metrics.Text();
  for (const char* line : {
           "# HELP quorvik_dsl_link_up ",
           "# TYPE quorvik_dsl_link_up gauge\nquorvik_dsl_link_up 1\n",
           "# TYPE quorvik_router_up gauge\nquorvik_router_up 1\n",
           "# TYPE quorvik_dsl_rate_kbps gauge\n"
           "quorvik_dsl_rate_kbps{direction=\"down\",path=\"fast\"} 0\n"
           "quorvik_dsl_rate_kbps{direction=\"down\",path=\"interleaved\"} 7520\n"
           "quorvik_dsl_rate_kbps{direction=\"up\",path=\"fast\"} 0\n"
           "quorvik_dsl_rate_kbps{direction=\"up\",path=\"interleaved\"} 864\n",
           "quorvik_dsl_noise_margin_db{direction=\"down\"} 12.5\n"
           "quorvik_dsl_noise_margin_db{direction=\"up\"} 9\n",
           "quorvik_dsl_output_power_dbm{direction=\"up\"} 13.25\n",
           "quorvik_dsl_last_sample_timestamp_seconds 10.5\n",
           "# TYPE quorvik_atm_packets_total counter\n"
           "quorvik_atm_packets_total{kind=\"transmitted\"} 100\n"
           "quorvik_atm_packets_total{kind=\"received_good\"} 200\n"
           "quorvik_atm_packets_total{kind=\"received_bad\"} 3\n",
           "# TYPE quorvik_dsl_retrains_total counter\nquorvik_dsl_retrains_total 1\n",
           "# TYPE quorvik_dsl_reads_total counter\nquorvik_dsl_reads_total 4\n",
           "# TYPE quorvik_dsl_read_errors_total counter\nquorvik_dsl_read_errors_total 1\n",
       }) {
    EXPECT_THAT(text, HasSubstr(line));
  }
}

TEST(LineMetricsTest, AFailedReadTakesTheRouterDownAndAnAbsentValueIsNoLine) {
  LineMetrics metrics;
  // Before any sample: the families, the router not up, no values.
  EXPECT_THAT(metrics.Text(), HasSubstr("quorvik_router_up 0\n"));
  EXPECT_THAT(metrics.Text(), Not(HasSubstr("\nquorvik_dsl_link_up ")));
  MonitorSample s = Up(1000);
  s.upNoiseMargin.reset();
  metrics.RecordSample(s);
  metrics.RecordFailure();
  const std::string text = metrics.Text();
  EXPECT_THAT(text, HasSubstr("quorvik_router_up 0\n"));
  EXPECT_THAT(text, Not(HasSubstr("quorvik_dsl_noise_margin_db{direction=\"up\"}")));
  EXPECT_THAT(text, HasSubstr("quorvik_dsl_noise_margin_db{direction=\"down\"} 12.5\n"));
  // A line up from the start is no retrain.
  EXPECT_EQ(metrics.retrains(), 0u);
}

TEST(LineMetricsTest, ALineDownHasRatesOfZeroAndNoLineValues) {
  LineMetrics metrics;
  MonitorSample down;
  down.unixMs = 2000;
  metrics.RecordSample(down);
  const std::string text = metrics.Text();
  EXPECT_THAT(text, HasSubstr("\nquorvik_dsl_link_up 0\n"));
  EXPECT_THAT(text, HasSubstr("quorvik_dsl_rate_kbps{direction=\"down\",path=\"fast\"} 0\n"
                              "quorvik_dsl_rate_kbps{direction=\"down\",path=\"interleaved\"} 0\n"
                              "quorvik_dsl_rate_kbps{direction=\"up\",path=\"fast\"} 0\n"
                              "quorvik_dsl_rate_kbps{direction=\"up\",path=\"interleaved\"} 0\n"));
  EXPECT_THAT(text, Not(HasSubstr("\nquorvik_dsl_noise_margin_db{")));
  EXPECT_THAT(text, Not(HasSubstr("\nquorvik_atm_packets_total{")));
}

}  // namespace
}  // namespace quorvik
