// Coins and medals: earned amounts fold into the totals, spending is stored at once, and
// the day test behind the daily reward.
#include "ProgressTestKit.h"

namespace {
TEST_F(ProgressTest, CountingFoldsTheEarnedAmountsIntoTheStoredTotals) {
  Start();
  gm->coinsEarned = 30;
  gm->medalsEarned = 4;
  gm->CountCurrency();
  EXPECT_EQ(gm->coinsCount, 30);
  EXPECT_EQ(gm->medalsCount, 4);
  EXPECT_EQ(gm->coinsEarned, 0);
  EXPECT_EQ(gm->medalsEarned, 0);

  // Saving folds what is still pending too: nothing earned is lost at quit.
  gm->coinsEarned = 5;
  gm->SaveCurrency();
  EXPECT_EQ(gm->coinsCount, 35);

  gm->SpendCoins(20);
  EXPECT_EQ(gm->coinsCount, 15);
  Restart();
  EXPECT_EQ(gm->coinsCount, 15);
  EXPECT_EQ(gm->medalsCount, 4);
  EXPECT_TRUE(SecurePrefs::VerifyInt("CoinCount", 1));
  EXPECT_TRUE(SecurePrefs::VerifyInt("MedalCount", 2));
}

TEST_F(ProgressTest, SpendingRefusesAPriceTheTotalDoesNotCover) {
  Start();
  gm->coinsCount = 10;
  gm->SaveCurrency();
  EXPECT_FALSE(gm->SpendCoins(25));
  EXPECT_FALSE(gm->SpendCoins(-5)) << "a negative price would pay the player";
  EXPECT_EQ(gm->coinsCount, 10);
  EXPECT_TRUE(gm->SpendCoins(10)) << "the whole total can be spent";
  EXPECT_EQ(gm->coinsCount, 0);
  EXPECT_FALSE(gm->SpendCoins(1));
  Restart();
  EXPECT_EQ(gm->coinsCount, 0);
}

TEST_F(ProgressTest, ADayIsNewOnlyWhenTodayComesAfterTheStoredDay) {
  Start();
  struct Case {
    Application::CalendarDate stored, today;
    bool newDay;
  };
  const Case cases[] = {
      {{2030, 5, 20}, {2030, 5, 20}, false},
      {{2030, 5, 20}, {2030, 5, 21}, true},
      {{2030, 5, 20}, {2030, 6, 1}, true},
      {{2030, 12, 31}, {2031, 1, 1}, true},
      {{2030, 5, 20}, {2030, 4, 25}, false},  // a clock set back a month pays nothing
      {{2030, 5, 20}, {2030, 4, 19}, false},
      {{2031, 1, 1}, {2030, 12, 31}, false},  // nor one set back a year
      {{2031, 12, 31}, {2030, 12, 31}, false},
      {{2030, 5, 20}, {2031, 1, 5}, true},  // a later year, earlier month and day
      {{0, 0, 0}, {2030, 5, 20}, true},  // nothing stored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored.year << "-" << c.stored.month << "-" << c.stored.day << " then "
                                    << c.today.year << "-" << c.today.month << "-" << c.today.day);
    Application::SetLocalDate(c.stored);
    gm->SetCurrentDay();
    Application::SetLocalDate(c.today);
    EXPECT_EQ(gm->NextDayLogin(), c.newDay);
  }
}

TEST_F(ProgressTest, TheFirstDayEarnsNoRewardAndADayGivesOneAtMost) {
  Application::SetLocalDate(Application::CalendarDate{2030, 2, 28});
  Start();
  EXPECT_FALSE(gm->NextDayLogin()) << "the first run stores today";
  Application::SetLocalDate(Application::CalendarDate{2030, 3, 1});
  Restart();
  EXPECT_TRUE(gm->NextDayLogin());
  gm->SetCurrentDay();
  EXPECT_FALSE(gm->NextDayLogin()) << "the second visit of the day";
  Restart();
  EXPECT_FALSE(gm->NextDayLogin()) << "nor after a restart on the same day";
  EXPECT_EQ(SecurePrefs::GetInt("PreviousDay"), 1);
  EXPECT_EQ(SecurePrefs::GetInt("PreviousMonth"), 3);
  EXPECT_EQ(SecurePrefs::GetInt("PreviousYear"), 2030);
}
}  // namespace
