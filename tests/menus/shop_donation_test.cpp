// The donation box: entering the amount digit by digit, the money moved to the
// donation total, the thanks box with the new total, and the refusals.
#include <vector>

#include "tests/menus/shop_fixture.h"

namespace {

// Drives the form by key presses alone, so the digits, the payment and the thanks box are tested
// together as one path through the windows.
class DonationTest : public shoptest::ShopTest {
 protected:
  CWindow* OpenForm() {
    CWindow* w = s.OpenWindow(WND_DONATE, 0);
    Effects();
    return w;
  }
  // The amount through the arrow keys, from the digits all 0 and the cursor on the ones.
  void Enter(int amount) {
    // Ones come first, matching cursor 0: 1234 gives {4, 3, 2, 1}, each pressed up that often with
    // a step left in between. The thousands are not reduced to one digit, so amount has to stay
    // within 0 to 9999.
    int digits[4] = {amount % 10, amount / 10 % 10, amount / 100 % 10, amount / 1000};
    for (int d = 0; d < 4; ++d) {
      Press(BTN_UP, digits[d]);
      if (d < 3) Press(BTN_LEFT);
    }
    Effects();
  }
};

TEST_F(DonationTest, DigitsAreEnteredOneByOne) {
  CWindow* w = OpenForm();
  Enter(1234);
  std::vector<shoptest::Shown> shown = Draw();
  EXPECT_EQ(TextAt(shown, 214, 234), "1");
  EXPECT_EQ(TextAt(shown, 234, 234), "2");
  EXPECT_EQ(TextAt(shown, 254, 234), "3");
  EXPECT_EQ(TextAt(shown, 274, 234), "4  MS");
  EXPECT_EQ(TextAt(shown, 164, 199), "募金する金額を決めてください。");

  Press(BTN_LEFT);  // stays on the thousands, with the cursor sound
  EXPECT_EQ(w->cursor, 3);
  EXPECT_EQ(Effects(), std::vector<int>{2});
  // Three presses reach the ones and the fourth moves nothing, yet each makes the cursor sound.
  // Changing a digit, as below, is silent.
  Press(BTN_RIGHT, 4);
  EXPECT_EQ(w->cursor, 0);
  EXPECT_EQ(Effects(), std::vector<int>(4, 2));
  Press(BTN_DOWN, 5);  // 4 down past 0 to 9
  EXPECT_EQ(w->params[0], 9);
  Press(BTN_UP);
  EXPECT_EQ(w->params[0], 0);
  EXPECT_TRUE(Effects().empty());
}

TEST_F(DonationTest, PaysAndThanksWithTheNewTotal) {
  struct Case {
    int money, amount;
    bool paid;
  } cases[] = {{500, 501, false}, {500, 500, true}, {9999, 9999, true}};
  for (const Case& c : cases) {
    // A refused case leaves its form open, so the stack is cleared first. 501 against 500 is
    // refused; 500 against 500 leaves no money and a total of 540.
    CloseAll();
    s.money = c.money;
    s.donationTotal = 40;
    OpenForm();
    Enter(c.amount);
    Press(BTN_C);
    if (!c.paid) {
      EXPECT_EQ(Effects(), std::vector<int>{3});
      EXPECT_EQ(TopType(), WND_DONATE);
      EXPECT_EQ(s.money, c.money);
      EXPECT_EQ(s.donationTotal, 40);
      continue;
    }
    EXPECT_EQ(Effects(), std::vector<int>{0});
    ASSERT_EQ(TopType(), WND_DONATE_THANKS);
    EXPECT_EQ(s.money, c.money - c.amount);
    EXPECT_EQ(s.donationTotal, 40 + c.amount);
    std::vector<shoptest::Shown> shown = Draw();
    EXPECT_EQ(TextAt(shown, 204, 204), "募金活動にご協力\nありがとうございました。");
    EXPECT_EQ(TextAt(shown, 436, 254), "今までの募金総額:" + std::to_string(40 + c.amount) + "MS");
  }
}

TEST_F(DonationTest, ZeroClosesTheFormWithoutADonation) {
  s.money = 100;
  OpenForm();
  Press(BTN_C);
  EXPECT_TRUE(Effects().empty());
  // The closed form stays on the stack until a draw removes it.
  Draw();
  EXPECT_EQ(Top(), nullptr);
  EXPECT_EQ(s.money, 100);
  EXPECT_EQ(s.donationTotal, 0);
}

TEST_F(DonationTest, ThanksBoxClosesTheWholeDonation) {
  struct Case {
    int button;
    bool closes;
  } cases[] = {{BTN_C, true},     {BTN_Z, true},     {BTN_X, true},     {BTN_A, true},
               {BTN_D, true},     {BTN_SPACE, true}, {BTN_DOWN, false}, {BTN_LEFT, false},
               {BTN_UP, false},   {BTN_RIGHT, false}};
  for (const Case& c : cases) {
    CloseAll();
    s.money = 10;
    s.OpenWindow(WND_MAIN_MENU, 0);  // a closable window below the form
    OpenForm();
    Enter(1);
    Press(BTN_C);
    ASSERT_EQ(TopType(), WND_DONATE_THANKS);
    Press(c.button);
    Draw();
    // With the main menu under the form, an empty stack shows that the box closes everything below
    // it, not just the donation windows. The arrow keys must leave it open.
    if (c.closes)
      EXPECT_EQ(Top(), nullptr) << c.button;
    else
      EXPECT_EQ(TopType(), WND_DONATE_THANKS) << c.button;
  }
}

}  // namespace
