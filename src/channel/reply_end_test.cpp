#include "channel/reply_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvik {
namespace {

// The answer to "ip route\r\n" ends at the prompt after its echo, however
// the reads cut the text; a prompt of an earlier answer, or text before the
// echo, does not end it.
TEST(ReplyEndTest, TheAnswerEndsAtThePromptAfterTheEchoOfTheLastLine) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    bool ended;
  };
  const Case cases[] = {
      {"nothing came", {}, false},
      {"whole in one read", {"ip route\r\nroute add a\r\n> "}, true},
      {"echo split", {"ip ro", "ute\r\nlist\r\n", "> "}, true},
      {"prompt of an earlier answer first", {"old\r\n> ", "ip route\r\nlist"}, false},
      {"an earlier answer, then this one", {"old\r\n> ip route\r\n", "list\r\n> "}, true},
      {"echo without its prompt yet", {"ip route\r\n", "route add a 1.2.3.4\r\n"}, false},
      {"a prompt cut from its echo by a read", {"ip route\r", "\n>"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReplyEnd end;
    end.Sent("ip route\r\n");
    for (const std::string& read : c.reads) end.Received(read);
    EXPECT_EQ(end.Ended(), c.ended);
  }
}

TEST(ReplyEndTest, OnlyTheLastLineSentCountsAndResetAwaitsNothing) {
  ReplyEnd end;
  EXPECT_TRUE(end.Ended());
  end.Received("> ");
  EXPECT_TRUE(end.Ended());
  end.Sent("bsp mode\r\n");
  end.Sent("bsp line\r\n");
  end.Received("bsp mode\r\nmode\r\n> ");
  EXPECT_FALSE(end.Ended());
  end.Received("bsp line\r\nline\r\n> ");
  EXPECT_TRUE(end.Ended());
  end.Sent("bsp line\r\n");
  end.Reset();
  EXPECT_TRUE(end.Ended());
}

}  // namespace
}  // namespace quorvik
