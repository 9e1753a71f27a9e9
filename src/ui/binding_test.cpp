#include "ui/binding.h"

#include <gtest/gtest.h>

namespace quorvik {
namespace {

enum class Mode { kNone = -1, kA = 0, kB = 1 };

constexpr char kTemplate[] = R"(form T "T"
edit name "Name:" row=0 col=0
check on "On" row=1 col=0
radio a "A" row=2 col=0 radiogroup=mode
radio b "B" row=3 col=0 radiogroup=mode
address ip "IP:" row=4 col=0
list rows "" row=5 col=0 columns="X|Y"
)";

struct Fields {
  std::string name;
  int on = 0;
  Mode mode = Mode::kNone;
  std::array<std::string, 4> ip;
  std::vector<std::vector<std::string>> rows;
};

TEST(FormBinding, ShowThenReadGivesTheFieldsBackAndNoneSelectsNoButton) {
  Form form = Form::Parse(kTemplate);
  Fields f{"x", 1, Mode::kB, {"127", "0", "0", "1"}, {{"1", "2"}}};
  FormBinding bind(form);
  bind.Text("name", f.name).Check("on", f.on).Radio({"a", "b"}, f.mode).Address("ip", f.ip).Rows(
      "rows", f.rows);
  form["rows"].selected = {0, 3};
  bind.Show();
  EXPECT_EQ(form["name"].text, "x");
  EXPECT_TRUE(form["on"].checked);
  EXPECT_FALSE(form["a"].checked);
  EXPECT_TRUE(form["b"].checked);
  EXPECT_EQ(form["ip"].boxes[3], "1");
  EXPECT_EQ(form["rows"].selected, (std::set<int>{0}));

  const Fields shown = f;
  f = Fields{};
  bind.Read();
  EXPECT_EQ(f.name, shown.name);
  EXPECT_EQ(f.mode, Mode::kB);
  EXPECT_EQ(f.ip, shown.ip);
  EXPECT_EQ(f.rows, shown.rows);

  f.mode = Mode::kNone;
  bind.Show();
  EXPECT_FALSE(form["a"].checked || form["b"].checked);
  bind.Read();
  EXPECT_EQ(f.mode, Mode::kNone);
}

TEST(FormBinding, AnUnknownIdIsADefectFoundAtOnce) {
  Form form = Form::Parse(kTemplate);
  std::string text;
  EXPECT_THROW(FormBinding(form).Text("missing", text), FormError);
}

}  // namespace
}  // namespace quorvik
