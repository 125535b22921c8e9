// The host's admission: a proven key is refused for as long as its cookie
// could still be valid, however many keys are proven after it; the key
// agreed with an address and port is not agreed again in its window.
#include <gtest/gtest.h>

#include "networking/Admission.h"
#include "support/FakeClock.h"

using namespace Networking;

namespace {

constexpr int kTimeOut = 4000;  // cookie windows of 2000 ms

Address At(const char* ip, unsigned short port) { return Address(ip, port); }

TEST(Admission, AProvenKeyIsRefusedWhileItsCookieLivesHoweverManyComeAfter) {
    FakeClock clock;
    clock.Set(10 * 2000 + 1);
    Admission admission;
    admission.Renew();
    const Address victim = At("127.0.0.2", 4000);
    const KeyPair victimKeys = KeyPair::Make();
    LinkKey hostKey;
    Cookie cookie;
    ASSERT_TRUE(admission.Offer(victim, victimKeys.publicKey, kTimeOut, hostKey, cookie));
    SessionKeys keys;
    ASSERT_TRUE(admission.Agree(victim, cookie, victimKeys.publicKey, kTimeOut, keys));
    admission.Remember(victimKeys.publicKey, kTimeOut);

    // A thousand others proven meanwhile, until the last moment the cookie holds.
    for (int i = 0; i < 1000; ++i) {
        clock.Advance(3);
        admission.Remember(RandomKey(), kTimeOut);
    }
    clock.Set(12 * 2000 - 1);
    EXPECT_FALSE(admission.Agree(victim, cookie, victimKeys.publicKey, kTimeOut, keys));

    // Once no cookie of its time can hold, the key is as any other: asked for
    // again, it is agreed.
    clock.Set(14 * 2000 + 1);
    ASSERT_TRUE(admission.Offer(victim, victimKeys.publicKey, kTimeOut, hostKey, cookie));
    EXPECT_TRUE(admission.Agree(victim, cookie, victimKeys.publicKey, kTimeOut, keys));
}

TEST(Admission, TheKeyAgreedWithAnAddressIsTheOnlyOneThereInItsWindow) {
    FakeClock clock;
    clock.Set(20 * 2000 + 1);
    Admission admission;
    admission.Renew();
    const Address from = At("127.0.0.3", 4001);
    const KeyPair first = KeyPair::Make(), second = KeyPair::Make();
    LinkKey hostKey;
    Cookie firstCookie, secondCookie;
    SessionKeys keys, again;
    ASSERT_TRUE(admission.Offer(from, first.publicKey, kTimeOut, hostKey, firstCookie));
    clock.Advance(200);
    ASSERT_TRUE(admission.Offer(from, second.publicKey, kTimeOut, hostKey, secondCookie));
    // A cookie covers the key it was asked for.
    EXPECT_FALSE(admission.Agree(from, firstCookie, second.publicKey, kTimeOut, keys));
    EXPECT_EQ(admission.Exchanges(), 0u);

    ASSERT_TRUE(admission.Agree(from, firstCookie, first.publicKey, kTimeOut, keys));
    ASSERT_TRUE(admission.Agree(from, firstCookie, first.publicKey, kTimeOut, again));
    EXPECT_EQ(again.receive, keys.receive);
    EXPECT_FALSE(admission.Agree(from, secondCookie, second.publicKey, kTimeOut, keys));
    EXPECT_EQ(admission.Exchanges(), 1u);
    // Another port of the address is another joiner.
    const Address other = At("127.0.0.3", 4002);
    ASSERT_TRUE(admission.Offer(other, second.publicKey, kTimeOut, hostKey, secondCookie));
    EXPECT_TRUE(admission.Agree(other, secondCookie, second.publicKey, kTimeOut, keys));
    // The next window agrees the second key at the first port.
    clock.Set(21 * 2000 + 1);
    ASSERT_TRUE(admission.Offer(from, second.publicKey, kTimeOut, hostKey, secondCookie));
    EXPECT_TRUE(admission.Agree(from, secondCookie, second.publicKey, kTimeOut, keys));
    EXPECT_EQ(admission.Exchanges(), 3u);
}

}  // namespace
