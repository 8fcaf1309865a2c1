/*
 * Checks that the first Instance() call builds and wakes one object and that a second call returns
 * the same pointer.
 */
#include "qdkit/SingletonSimple.h"

#include <gtest/gtest.h>

#include "Engine/Application.h"

namespace {

class SimpleProbe : public QDKit::SingletonSimple<SimpleProbe> {
public:
    SimpleProbe() { ++constructed; }
    static inline int constructed = 0;
    static inline int woken = 0;

protected:
    void Awake() override { ++woken; }
};

TEST(SingletonSimpleTest, CreatedOnceOnFirstRead) {
    Engine::Application app;
    // The counters are static, so they are set back to zero before the first access.
    SimpleProbe::constructed = 0;
    SimpleProbe::woken = 0;

    SimpleProbe* first = SimpleProbe::Instance();
    SimpleProbe* second = SimpleProbe::Instance();
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(SimpleProbe::constructed, 1);
    EXPECT_EQ(SimpleProbe::woken, 1);
}

} // namespace
