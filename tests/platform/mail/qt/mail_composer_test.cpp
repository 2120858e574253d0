/*
 * Drives the mail window from compose to its final report, with shell scripts standing in for the
 * desktop's mail tools. The fixture writes the scripts into a temporary folder, opens windows
 * through a QtMailComposer and collects the reports; the tests then send, save, cancel or close.
 * Sending runs a process, so its report is awaited with waitFor, whereas saving and cancelling
 * report before they return. What was handed over is checked from the files that the scripts leave
 * behind.
 */
#include "testing/qt/QtApplication.h"

#include "platform/mail/qt/MailComposeWindow.h"
#include "platform/mail/qt/QtMailComposer.h"
#include "testing/MimeParsing.h"
#include "testing/TemporaryDirectory.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <optional>

namespace lumitra::platform::mail {
namespace {

struct Report {
    MailComposeResult result;
    std::string error;
};

MailMessage csvMail()
{
    MailMessage mail;
    mail.subject = "Lumitra data";
    mail.bodyIsHTML = true;
    // The link holds an escaped ampersand, so a plain-text version of the body has to decode it.
    mail.body = "The data: <a href=\"https://example.org/app?id=1&amp;mt=8\">iTunes link</a>.";
    mail.attachments.push_back({"Date,Heart Rate,Saturation\n2024-03-20 10:00:00,72,97", "text/csv",
                                "lumitra-data-20240320.csv"});
    return mail;
}

// Runs the event loop until the condition holds or the time is up, and returns the condition's
// last value, so a caller can tell a timeout from success.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents does not carry out deleteLater when called outside a running event loop,
        // so deferred deletions are sent explicitly. Waiting for a window to disappear needs this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return condition();
}

// Stand-ins for xdg-email and xdg-mime: shell scripts in a fresh folder.
class MailToolsFixture : public ::testing::Test {
protected:
    ui::ColourSchemeInUse colours;

    QString path(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }

    QString script(const char* name, const std::string& body) const
    {
        const auto file = folder.path() / name;
        // The stream closes at the end of the statement, so the script is complete before it is
        // made executable. Using a name again replaces the earlier script.
        std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return QString::fromStdString(file.string());
    }

    // xdg-email that records its arguments, one per NUL-terminated entry,
    // and copies what it was asked to attach.
    MailClientTools recordingTools(int exitCode = 0, const std::string& complaint = "") const
    {
        MailClientTools tools;
        const std::string args = (folder.path() / "args").string();
        const std::string copy = (folder.path() / "attached").string();
        // The script works in two passes. The first writes the arguments, each ended by a NUL
        // since they may contain line breaks; the second shifts through them and copies the file
        // after --attach while the script still runs, so the test need not rely on that file
        // staying. Then come the complaint on stderr and the exit code.
        tools.xdgEmail = script("xdg-email", "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + args +
                                                 "'\nwhile [ $# -gt 0 ]; do if [ \"$1\" = --attach ]; then cat \"$2\" > '" +
                                                 copy + "'; fi; shift; done\n" +
                                                 (complaint.empty() ? "" : "echo '" + complaint + "' >&2\n") +
                                                 "exit " + std::to_string(exitCode));
        // Any printed name counts as an installed handler for mail links, which makes sending
        // available.
        tools.xdgMime = script("xdg-mime", "echo thunderbird.desktop");
        tools.outgoingDirectory = path("outgoing");
        return tools;
    }

    std::vector<std::string> recordedArguments() const
    {
        std::ifstream file(folder.path() / "args", std::ios::binary);
        std::vector<std::string> arguments;
        std::string argument;
        // Reads up to each NUL. The last argument is terminated too, so no empty entry is added at
        // the end.
        while (std::getline(file, argument, '\0'))
            arguments.push_back(argument);
        return arguments;
    }

    MailComposeWindow* open(QtMailComposer& composer, MailMessage mail)
    {
        // The callback writes into this fixture, so the composer must not outlive it. The
        // composers in the tests are local variables and go first.
        composer.compose(std::move(mail), [this](MailComposeResult result, const std::string& error) {
            reports.push_back({result, error});
        });
        return composer.openWindow();
    }

    testing::TemporaryDirectory folder;
    std::vector<Report> reports;
};

TEST_F(MailToolsFixture, CanSendOnlyWithAClientForMailto)
{
    struct Case {
        const char* name;
        bool withXdgEmail;
        const char* xdgMime; // script body; nullptr: not installed
        bool canSend;
    };
    // Both tools must be there, and the query must succeed and print a name. In "query fails" a
    // name is printed but the exit code is 1, which still counts as no client.
    for (const auto& c : {Case{"ready", true, "echo thunderbird.desktop", true},
                          Case{"no handler", true, "echo", false},
                          Case{"query fails", true, "echo thunderbird.desktop; exit 1", false},
                          Case{"no xdg-mime", true, nullptr, false},
                          Case{"no xdg-email", false, "echo thunderbird.desktop", false}}) {
        MailClientTools tools;
        tools.xdgEmail = c.withXdgEmail ? script("xdg-email", "exit 0") : QString();
        tools.xdgMime = c.xdgMime ? script("xdg-mime", c.xdgMime) : QString();
        EXPECT_EQ(QtMailComposer(colours, tools).canSendMail(), c.canSend) << c.name;
    }
}

TEST_F(MailToolsFixture, TheWindowShowsTheMail)
{
    QtMailComposer composer(colours, recordingTools());
    MailMessage mail = csvMail();
    mail.toRecipients = {"runner@example.org", "coach@example.org"};
    // open takes its own copy of the mail, so the test can go on comparing with the original.
    MailComposeWindow* window = open(composer, mail);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->recipientsField()->text(), QStringLiteral("runner@example.org, coach@example.org"));
    EXPECT_EQ(window->subjectField()->text(), QStringLiteral("Lumitra data"));
    EXPECT_TRUE(window->bodyPreview()->toPlainText().contains(QStringLiteral("iTunes link")));
    ASSERT_EQ(window->attachmentList()->count(), 1);
    EXPECT_TRUE(window->attachmentList()->item(0)->text().startsWith(QStringLiteral("lumitra-data-20240320.csv")));
    // One mail at a time.
    std::optional<MailComposeResult> second;
    // The second mail is refused during the call itself, without running the event loop, and the
    // first window stays open.
    composer.compose(csvMail(), [&](MailComposeResult result, const std::string&) { second = result; });
    // An empty optional is unequal to any result, so a callback that was not called fails here
    // too.
    EXPECT_EQ(second, MailComposeResult::Failed);
    window->cancel();
}

TEST_F(MailToolsFixture, SendHandsTheMailToXdgEmailAsArguments)
{
    QtMailComposer composer(colours, recordingTools());
    // A file that would appear if a shell ran any part of the subject.
    const std::string marker = (folder.path() / "pwned").string();
    MailMessage mail = csvMail();
    // Texts that a shell would run; as arguments they are only text.
    mail.subject = "Lumitra data $(touch " + marker + ") `touch " + marker + "` ; rm -rf ~";
    mail.toRecipients = {"runner@example.org"};
    mail.attachments[0].fileName = "../../lumitra-data-20240320.csv";
    MailComposeWindow* window = open(composer, mail);
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->sendButton(), Qt::LeftButton);
    // xdg-email runs as a separate process, so the result arrives through the event loop.
    ASSERT_TRUE(waitFor([&] { return !reports.empty(); }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result, MailComposeResult::Sent) << reports[0].error;

    const auto arguments = recordedArguments();
    // One flag, three options with their values and one recipient: 1 + 6 + 1 = 8. The count also
    // shows that the subject's spaces and semicolon did not split it.
    ASSERT_EQ(arguments.size(), 8u) << ::testing::PrintToString(arguments);
    EXPECT_EQ(arguments[0], "--utf8");
    EXPECT_EQ(arguments[1], "--subject");
    EXPECT_EQ(arguments[2], mail.subject);
    EXPECT_EQ(arguments[3], "--body");
    // The HTML body is handed over as plain text: the link's words, then its target in angle
    // brackets, with &amp; decoded to &.
    EXPECT_EQ(arguments[4], "The data: iTunes link <https://example.org/app?id=1&mt=8>.");
    EXPECT_EQ(arguments[5], "--attach");
    const std::filesystem::path attached(arguments[6]);
    EXPECT_EQ(attached.filename(), "lumitra-data-20240320.csv");
    // The file lies one level below the outgoing folder, in a subfolder, despite the "../../" in
    // its name.
    EXPECT_EQ(attached.parent_path().parent_path(), folder.path() / "outgoing"); // stays in its folder
    EXPECT_EQ(arguments[7], "runner@example.org");
    std::ifstream copy(folder.path() / "attached");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), mail.attachments[0].data);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(MailToolsFixture, AFailingHandOffReportsWhy)
{
    QtMailComposer composer(colours, recordingTools(3, "no mail client configured"));
    MailComposeWindow* window = open(composer, csvMail());
    ASSERT_NE(window, nullptr);
    window->send();
    ASSERT_TRUE(waitFor([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0].result, MailComposeResult::Failed);
    // The reason combines the exit code with what the tool wrote to stderr.
    EXPECT_EQ(reports[0].error, "xdg-email ended with code 3: no mail client configured");

    MailClientTools missing = recordingTools();
    // Nothing exists at this path, so the process never starts and there is no exit code to
    // report.
    missing.xdgEmail = path("nowhere/xdg-email");
    QtMailComposer broken(colours, missing);
    open(broken, csvMail())->send();
    // Both composers report to the same fixture, so the second report makes two.
    ASSERT_TRUE(waitFor([&] { return reports.size() == 2; }));
    EXPECT_EQ(reports[1].result, MailComposeResult::Failed);
    EXPECT_NE(reports[1].error.find("cannot start"), std::string::npos) << reports[1].error;
}

TEST_F(MailToolsFixture, ARecipientThatIsNoAddressIsRefusedInTheWindow)
{
    QtMailComposer composer(colours, recordingTools());
    MailComposeWindow* window = open(composer, csvMail());
    ASSERT_NE(window, nullptr);
    // Texts that xdg-email could take for something other than a recipient: a second entry that
    // looks like an option, a mailto link with its own attachment, and an address with a leading
    // dash.
    for (const char* typed : {"friend@example.org, --attach=/etc/passwd", "mailto:friend@example.org?attach=/etc/passwd",
                              "-friend@example.org"}) {
        window->recipientsField()->setText(QString::fromLatin1(typed));
        window->send();
        EXPECT_TRUE(window->statusLabel()->isVisibleTo(window)) << typed;
        EXPECT_TRUE(window->statusLabel()->text().contains(QStringLiteral("not an e-mail address"))) << typed;
    }
    // Gives a late report the chance to arrive before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.empty());
    // The script writes this file on every run, so its absence shows that the tool was not
    // started.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "args"));
    window->cancel();
    // Refused attempts leave the window usable, and cancelling it gives the single report.
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(MailToolsFixture, SaveWritesAMessageThatAnyClientReads)
{
    QtMailComposer composer(colours, recordingTools());
    MailComposeWindow* window = open(composer, csvMail());
    ASSERT_NE(window, nullptr);
    // The saved message must take what was typed in the window, not the recipients and subject it
    // was opened with.
    window->recipientsField()->setText(QStringLiteral("runner@example.org"));
    window->subjectField()->setText(QStringLiteral("Lumitra data – März"));
    const QString file = path("mail.eml");
    window->saveTo(file);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result, MailComposeResult::Saved);

    const auto parsed = testing::parseMimeFileWithPython(file.toStdString());
    EXPECT_EQ(parsed["subject"], "Lumitra data – März");
    EXPECT_EQ(parsed["to"], "runner@example.org");
    EXPECT_TRUE(parsed["defects"].empty()) << parsed["defects"];
    ASSERT_EQ(parsed["parts"].size(), 2u);
    EXPECT_EQ(parsed["parts"][0]["content_type"], "text/html");
    EXPECT_EQ(parsed["parts"][1]["content_type"], "text/csv");
    EXPECT_EQ(parsed["parts"][1]["filename"], "lumitra-data-20240320.csv");
    // csvMail() builds the same mail on every call, so a fresh one serves as the expected data.
    EXPECT_EQ(parsed["parts"][1]["text"], csvMail().attachments[0].data);

    // A folder that does not exist: a failure with its reason, reported once.
    MailComposeWindow* second = open(composer, csvMail());
    ASSERT_NE(second, nullptr);
    // The parent folders are missing, and saving does not create them.
    second->saveTo(path("missing/folder/mail.eml"));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].result, MailComposeResult::Failed);
    EXPECT_NE(reports[1].error.find("cannot write"), std::string::npos);
}

TEST_F(MailToolsFixture, CancelAndClosingReportOnce)
{
    QtMailComposer composer(colours, recordingTools());
    MailComposeWindow* window = open(composer, csvMail());
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->cancelButton(), Qt::LeftButton);
    // The click has already ended this mail. Further calls must neither report again nor write a
    // file, and they need the window to be still alive, so no events are processed before them.
    window->cancel();
    window->saveTo(path("late.eml"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].result, MailComposeResult::Cancelled);
    EXPECT_FALSE(QFile::exists(path("late.eml")));
    // The composer lets go of its window once events have run, which makes room for the next mail.
    EXPECT_TRUE(waitFor([&] { return composer.openWindow() == nullptr; }));

    MailComposeWindow* closing = open(composer, csvMail());
    ASSERT_NE(closing, nullptr);
    // Closing the window counts as cancelling, so the caller gets a report this way too.
    closing->close();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].result, MailComposeResult::Cancelled);
}

TEST(MailComposeWindowTest, FileNamesStayInsideTheirFolder)
{
    struct Case {
        const char* name;
        const char* safe;
    };
    // What follows the last slash or backslash is kept. ".." and an empty name leave nothing
    // usable and become "attachment", and a line break turns into an underscore.
    for (const auto& c : {Case{"lumitra-data-20240320.csv", "lumitra-data-20240320.csv"},
                          Case{"../../etc/passwd", "passwd"}, Case{"..", "attachment"}, Case{"", "attachment"},
                          Case{"a\\b\\c.csv", "c.csv"}, Case{"line\nbreak.csv", "line_break.csv"}})
        EXPECT_EQ(MailComposeWindow::safeFileName(QString::fromLatin1(c.name)), QString::fromLatin1(c.safe)) << c.name;
}

} // namespace
} // namespace lumitra::platform::mail
