// Every test of this executable runs with HOME and the XDG folders in a temporary folder, so no
// test can read or write the real user's settings.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class IsolatedHome : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_root = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_root->isValid());
        const QByteArray root = m_root->path().toUtf8();
        qputenv("HOME", root + "/home");
        qputenv("XDG_DATA_HOME", root + "/data");
        qputenv("XDG_STATE_HOME", root + "/state");
        qputenv("XDG_CONFIG_HOME", root + "/config");
        qputenv("XDG_CACHE_HOME", root + "/cache");
    }

    void TearDown() override { m_root.reset(); }

private:
    std::unique_ptr<QTemporaryDir> m_root;
};

const auto* const kIsolatedHome = ::testing::AddGlobalTestEnvironment(new IsolatedHome);

}  // namespace
