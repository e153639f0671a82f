#include "app/StartUp.h"
#include "core/ProgramFolder.h"
#include "import/image/mdlImageFile.h"
#include "model/symbols/PropertyFactory.h"
#include "tests/app/TestApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp();
        ASSERT_TRUE(program.isValid());
        mdlMain::SetProgramFolder(program.path());
    }
    void TearDown() override {
        QFile::setPermissions(keywordFolder(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        mdlMain::SetProgramFolder(QString());
    }
    QString keywordFolder() const { return program.filePath(QStringLiteral("keyword/default")); }
    QString keywordFile() const { return QDir(keywordFolder()).filePath("keyword5.txt"); }
    void makeKeywordFile() {
        ASSERT_TRUE(QDir().mkpath(keywordFolder()));
        QFile file(keywordFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("trace\r\n");
    }
    QTemporaryDir program;
    QTemporaryDir previews;
};

TEST_F(StartUpTest, LeavesVectorsRegisteredAndPluginsStarted) {
    mdlMain::InstallServices(previews.path());
    EXPECT_NE(PropertyFactory::Create(6), nullptr) << "vector symbols have their property class";
    EXPECT_NE(mdlMain::SusiePlugins, nullptr) << "the plug-in collection exists";
    mdlMain::ReleaseSusiePlugins();
}

TEST_F(StartUpTest, KeywordFileIsRemovedAndAReadOnlyFolderIsNoFailure) {
    makeKeywordFile();
    mdlMain::DeleteDefaultKeywordFile();
    EXPECT_FALSE(QFileInfo::exists(keywordFile()));

    makeKeywordFile();
    ASSERT_TRUE(QFile::setPermissions(keywordFolder(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_NO_THROW(mdlMain::DeleteDefaultKeywordFile());
    // Under root the folder stays writable; otherwise the file stays and start-up goes on.
    EXPECT_TRUE(QFileInfo::exists(keywordFile()) || ::geteuid() == 0);
}

} // namespace
