#include <QCoreApplication>
#include <gtest/gtest.h>

// The report engines need no window system: a core application is all they may count on.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
