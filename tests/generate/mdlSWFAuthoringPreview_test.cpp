// The page template: each placeholder against the [HTML] settings, the named anchors by version
// and setting, escaping of every inserted text, and the shipped default page.
#include "core/ProgramFolder.h"
#include "core/StringBuffer.h"
#include "core/vb/cp932.h"
#include "generate/mdlSWFAuthoringPreview.h"
#include "model/settings/mdlMainSettings.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using mdlSWFAuthoring::MkHtmlFromTemplate;

namespace {

// What the head anchor placeholder should become when anchors are written; it is compared
// character for character, CR LF line ends included.
const QString kScript =
    QStringLiteral("<script language=\"JavaScript\">\r\n"
                   "function flashGetHref() { return location.href; }\r\n"
                   "function flashPutHref(href) { location.href = href; }\r\n"
                   "function flashGetTitle() { return document.title; }\r\n"
                   "function flashPutTitle(title) { document.title = title; }\r\n"
                   "</script>");

class HtmlTemplateTest : public ::testing::Test {
protected:
    // Settings are saved to and read from app.ini in this temporary user folder, so each check
    // starts without earlier settings.
    HtmlTemplateTest() { mdlMain::SetUserFileFolder(dir.path()); }
    ~HtmlTemplateTest() override {
        mdlMain::SetUserFileFolder(QString());
        mdlSWFTag::CurrentSWFVersion = savedVersion;
    }

    // The page is taken by value because the fill changes it in place, so one template can be
    // reused. The fixed 320 × 240 size fills the size placeholders unless a size unit setting
    // overrides it.
    QString fill(QString page, const QString& fileName = QStringLiteral("movie.swf"),
                 const StringBuffer* anchors = nullptr, std::int32_t version = 8) {
        MkHtmlFromTemplate(page, version, fileName, 320, 240, anchors);
        return page;
    }

    TempDir dir;
    // Saved on construction so the destructor can restore the global version that the anchor check
    // changes.
    std::int32_t savedVersion = mdlSWFTag::CurrentSWFVersion;
};

TEST_F(HtmlTemplateTest, ReplacesEachPlaceholderBySetting) {
    // P_ placeholders stand on lines of their own and E_ placeholders are each followed by a
    // blank. An option that is not written vanishes with its line or its blank.
    const QString options = QStringLiteral("<O>\r\n<<P_PLAY>>\r\n<<P_LOOP>>\r\n<<P_MENU>>\r\n"
                                           "<<P_SCALE>>\r\n<<P_SALIGN>>\r\n<<P_WMODE>>\r\n</O>\r\n"
                                           "<E <<E_PLAY>> <<E_LOOP>> <<E_MENU>> <<E_SCALE>> "
                                           "<<E_SALIGN>> <<E_WMODE>> w>");
    // At the defaults only menu is written, as false. Setting menu true removes it, while play and
    // loop are written only when false. An unknown size unit leaves both size placeholders, the
    // default align is empty and the default quality is high.
    const struct {
        const char* what;
        std::function<void()> settings;
        QString page;
        QString expected;
    } cases[] = {
        {"version", [] {}, "v=<<VERSION>>", "v=8,0,0,0"},
        {"size passed in", [] {}, "<<WIDTH>>x<<HEIGHT>>,<<WIDTH>>", "320x240,320"},
        {"size in pixels",
         [] {
             mdlMain::SaveHtmlSizeUnit("pixel");
             mdlMain::SaveHtmlWidth(640);
             mdlMain::SaveHtmlHeight(480);
         },
         "<<WIDTH>>x<<HEIGHT>>", "640x480"},
        {"size in percent",
         [] {
             mdlMain::SaveHtmlSizeUnit("percent");
             mdlMain::SaveHtmlWidth(100);
             mdlMain::SaveHtmlHeight(80);
         },
         "<<WIDTH>>x<<HEIGHT>>", "100%x80%"},
        {"unknown size unit", [] { mdlMain::SaveHtmlSizeUnit("em"); }, "<<WIDTH>>x<<HEIGHT>>",
         "<<WIDTH>>x<<HEIGHT>>"},
        {"align and quality",
         [] {
             mdlMain::SaveHtmlAlign("left");
             mdlMain::SaveHtmlQuality("best");
         },
         "a=<<ALIGN>> q=<<QUALITY>>", "a=left q=best"},
        {"default align and quality", [] {}, "a=<<ALIGN>> q=<<QUALITY>>", "a= q=high"},
        {"options at their defaults", [] {}, options,
         "<O>\r\n<PARAM NAME=\"menu\" VALUE=\"false\">\r\n</O>\r\n<E menu=\"false\" w>"},
        {"every option written",
         [] {
             mdlMain::SaveHtmlPlay(false);
             mdlMain::SaveHtmlLoop(false);
             mdlMain::SaveHtmlMenu(true);
             mdlMain::SaveHtmlScale("noborder");
             mdlMain::SaveHtmlSAlign("TL");
             mdlMain::SaveHtmlWMode("transparent");
         },
         options,
         "<O>\r\n<PARAM NAME=\"play\" VALUE=\"false\">\r\n<PARAM NAME=\"loop\" VALUE=\"false\">\r\n"
         "<PARAM NAME=\"scale\" VALUE=\"noborder\">\r\n<PARAM NAME=\"salign\" VALUE=\"TL\">\r\n"
         "<PARAM NAME=\"wmode\" VALUE=\"transparent\">\r\n</O>\r\n"
         "<E play=\"false\" loop=\"false\" scale=\"noborder\" salign=\"TL\" "
         "wmode=\"transparent\" w>"},
        // A parameter not on a line of its own, or an attribute without its blank, stays.
        {"option placeholders out of place", [] {}, "<<P_PLAY>><<E_PLAY>>", "<<P_PLAY>><<E_PLAY>>"},
        // Settings come from app.ini, which a project or another user may have written.
        {"settings escaped",
         [] {
             mdlMain::SaveHtmlAlign("\"><b>");
             mdlMain::SaveHtmlQuality("a&b");
             mdlMain::SaveHtmlWMode("\" onload=\"x");
         },
         "a=\"<<ALIGN>>\" q=<<QUALITY>> <<E_WMODE>>",
         "a=\"&quot;&gt;&lt;b&gt;\" q=a&amp;b wmode=\"&quot; onload=&quot;x\""},
        {"placeholders are case-sensitive", [] {}, "<<version>><<FileName>>",
         "<<version>><<FileName>>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing app.ini before each row drops the previous row's settings, so a row sees only
        // what its own lambda saves.
        QFile::remove(dir.file(QStringLiteral("app.ini")));
        c.settings();
        EXPECT_EQ(fill(c.page), c.expected);
    }
}

// The id is the file name without its last extension (anim.v2.swf gives anim.v2, noext stays), and
// both are escaped after the cut.
TEST_F(HtmlTemplateTest, FileNameAndIdAreEscaped) {
    const struct {
        QString fileName;
        QString expected;
    } cases[] = {
        {"movie.swf", "movie.swf|movie"},
        {"anim.v2.swf", "anim.v2.swf|anim.v2"},
        {"noext", "noext|noext"},
        {"a&b <c>\".swf", "a&amp;b &lt;c&gt;&quot;.swf|a&amp;b &lt;c&gt;&quot;"},
        {"ムービー.swf", "ムービー.swf|ムービー"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fill(QStringLiteral("<<FILENAME>>|<<ID>>"), c.fileName), c.expected)
            << c.fileName.toStdString();
}

// Anchors are written only from version 6 up, with the named-anchor setting on and a non-empty
// list. Otherwise both anchor lines vanish with their line breaks. The list is tab-separated with
// a trailing tab. Each name becomes one A NAME line in the body, while the head gets the script
// block.
TEST_F(HtmlTemplateTest, AnchorsByVersionSettingAndList) {
    const QString page =
        QStringLiteral("<H>\r\n<<H_ANCHOR>>\r\n</H>\r\n<B>\r\n<<B_ANCHOR>>\r\n</B>");
    const QString removed = QStringLiteral("<H>\r\n</H>\r\n<B>\r\n</B>");
    const QString written = QStringLiteral("<H>\r\n") + kScript +
                            QStringLiteral("\r\n</H>\r\n<B>\r\n<A NAME=\"intro\"></A>\r\n"
                                           "<A NAME=\"scene 2\"></A>\r\n</B>");
    StringBuffer two;
    two.Append(u"intro\tscene 2\t");
    StringBuffer empty;
    const struct {
        std::int32_t version;
        bool named;
        const StringBuffer* anchors;
        bool expectWritten;
    } cases[] = {
        {8, true, &two, true},     {6, true, &two, true},   {5, true, &two, false},
        {4, true, &two, false},    {8, false, &two, false}, {8, true, &empty, false},
        {8, true, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "SWF " << c.version << " named " << c.named);
        // The global version and the argument both carry the row's version, so the outcome does
        // not depend on which one the fill reads.
        mdlSWFTag::CurrentSWFVersion = c.version;
        mdlMain::SaveHtmlNamedAnchors(c.named);
        EXPECT_EQ(fill(page, QStringLiteral("m.swf"), c.anchors, c.version),
                  c.expectWritten ? written : removed);
    }
}

// Label names are the user's text: quoted and escaped, they stay one attribute each.
TEST_F(HtmlTemplateTest, AnchorNamesAreQuotedAndEscaped) {
    StringBuffer anchors;
    // The tab splits two names. The quote and angle brackets of the first become entities, so the
    // script text stays inside its NAME value.
    anchors.Append(u"a\"><script>alert(1)</script>\tx&y\t");
    EXPECT_EQ(fill(QStringLiteral("<<B_ANCHOR>>"), QStringLiteral("m.swf"), &anchors),
              QStringLiteral("<A NAME=\"a&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\"></A>"
                             "\r\n<A NAME=\"x&amp;y\"></A>"));
}

TEST_F(HtmlTemplateTest, PageWithoutPlaceholdersIsUnchanged) {
    mdlMain::SaveHtmlPlay(false);
    mdlMain::SaveHtmlScale("exactfit");
    // Near misses — single brackets, an empty pair, an unknown name — stay as they are, even with
    // non-default options saved.
    const QString page =
        QStringLiteral("<HTML>\r\n<BODY>< <x>> <<>> <<UNKNOWN>></BODY>\r\n</HTML>\r\n");
    EXPECT_EQ(fill(page), page);
}

// The default page shipped beside the program: code page 932 with CR LF lines, a charset, every
// placeholder filled, each parameter on its own line and the anchors in head and body.
TEST_F(HtmlTemplateTest, ShippedTemplateFillsCompletely) {
    const QByteArray bytes = ReadFileBytes(QStringLiteral(QUILLO_DATA_DIR "/template.txt"));
    ASSERT_FALSE(bytes.isEmpty());
    // With every CR LF removed no LF may remain, so no line of the shipped page ends in a lone LF.
    EXPECT_FALSE(QByteArray(bytes).replace("\r\n", "").contains('\n'));
    const QString text = vb::cp932::Decode(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("charset=Shift_JIS")));
    // Splitting on CR LF lets the check require each anchor and parameter placeholder to be a
    // whole line, the form the fill removes cleanly.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    for (const char* alone : {"<<H_ANCHOR>>", "<<B_ANCHOR>>", "<<P_PLAY>>", "<<P_LOOP>>",
                              "<<P_MENU>>", "<<P_SCALE>>", "<<P_SALIGN>>", "<<P_WMODE>>"})
        EXPECT_TRUE(lines.contains(QLatin1String(alone))) << alone;
    // Each attribute placeholder must be followed by a blank, which goes with it when the
    // attribute is not written.
    for (const char* attribute : {"<<E_PLAY>> ", "<<E_LOOP>> ", "<<E_MENU>> ", "<<E_SCALE>> ",
                                  "<<E_SALIGN>> ", "<<E_WMODE>> "})
        EXPECT_TRUE(text.contains(QLatin1String(attribute))) << attribute;

    StringBuffer anchors;
    anchors.Append(u"start\t");
    // Play is on in one pass and off in the other, so the shipped page is filled once with the
    // play attribute removed and once with it written.
    for (const bool play : {true, false}) {
        mdlMain::SaveHtmlPlay(play);
        const QString page = fill(text, QStringLiteral("walk.swf"), &anchors);
        EXPECT_FALSE(page.contains(QStringLiteral("<<"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("<A NAME=\"start\"></A>")));
        EXPECT_TRUE(page.contains(QStringLiteral("src=\"walk.swf\"")));
        EXPECT_EQ(page.contains(QStringLiteral("play=\"false\"")), !play);
        EXPECT_FALSE(page.contains(QStringLiteral("\"  "))); // removed attributes leave no gap
    }
}

} // namespace
