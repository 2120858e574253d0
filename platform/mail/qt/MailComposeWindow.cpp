/*
 * Lets the user check and change a mail, then hands it to the desktop's mail client, saves it as a
 * file or drops it. The constructor fills the widgets from the stored message, and message() later
 * lays the edited recipients and subject over that copy. Sending writes the attachments to a
 * folder of their own and starts xdg-email there, whose exit, failed start or long run decides the
 * result. Outcomes meet in report(), which lets only the first one through and then disposes of
 * the window. The pointer to the running process doubles as the mark that a hand-off has begun,
 * and it blocks a second send as well as closing.
 */
#include "platform/mail/qt/MailComposeWindow.h"

#include "platform/mail/MimeMessage.h"
#include "platform/mail/EmailAddress.h"
#include "platform/ui/qt/QtPalette.h"
#include "platform/foundation/Translation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUuid>
#include <QVBoxLayout>

namespace lumitra::platform::mail {
namespace {

// A client started by xdg-email may keep running (it was not running
// before); after this long the hand-off counts as done.
constexpr int kHandOffMilliseconds = 10000;
// Counted from a folder's last change, so a client that opens its attachments late has a week to
// do so.
constexpr qint64 kKeepOutgoingDays = 7;

// The length is passed along, so a NUL inside the text does not end it early.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Bytes are shown whole below 1024 and as KB with one decimal from there on: 1023 gives "1023
// bytes", 1536 gives "1.5 KB".
QString sizeText(std::size_t bytes)
{
    if (bytes < 1024)
        return QString::fromUtf8(_("%1 bytes")).arg(bytes);
    return QString::fromUtf8(_("%1 KB")).arg(static_cast<double>(bytes) / 1024.0, 0, 'f', 1);
}

// Old hand-off folders go once the mail client has long read them.
void removeOldOutgoing(const QString& directory)
{
    const QDateTime limit = QDateTime::currentDateTime().addDays(-kKeepOutgoingDays);
    // NoDotAndDotDot matters here: without it the recursive removal could reach the outgoing
    // folder itself and its parent. Loose files in the folder are left alone, as only directories
    // are listed.
    for (const QFileInfo& entry : QDir(directory).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.lastModified() < limit)
            QDir(entry.absoluteFilePath()).removeRecursively();
}

} // namespace

MailClientTools MailClientTools::onThisMachine()
{
    MailClientTools tools;
    // findExecutable() gives an empty string for a program that is not on PATH, and the empty path
    // is what send() later tests.
    tools.xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    tools.xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    tools.outgoingDirectory =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/lumitra/outgoing");
    return tools;
}

// The palette is held by reference and read again when send() refuses a recipient, so it must
// outlive the window. The completion is owned here until report() takes it out.
MailComposeWindow::MailComposeWindow(MailMessage message, MailClientTools tools, MailComposer::Completion completion,
                                     const ui::Palette& palette, QWidget* parent)
    : QDialog(parent), message_(std::move(message)), tools_(std::move(tools)), completion_(std::move(completion)),
      palette_(palette)
{
    setObjectName(QStringLiteral("mailComposeWindow"));
    // With a parent only that window and those above it are blocked; without one there is nothing
    // to attach to, so the whole application is.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    build();
}

MailComposeWindow::~MailComposeWindow() = default;

void MailComposeWindow::build()
{
    setWindowTitle(message_.subject.empty() ? QString::fromUtf8(_("New Message")) : fromUtf8(message_.subject));
    resize(460, 540);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::qColour(palette_.background));
    palette.setColor(QPalette::WindowText, ui::qColour(palette_.textPrimary));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    to_ = new QLineEdit(this);
    to_->setObjectName(QStringLiteral("mailRecipients"));
    to_->setPlaceholderText(QString::fromUtf8(_("No recipients")));
    QStringList recipients;
    for (const auto& recipient : message_.toRecipients)
        recipients << fromUtf8(recipient);
    // The comma is one of the separators that recipients() splits at, so two entries a and b are
    // shown as "a, b" and read back as two.
    to_->setText(recipients.join(QStringLiteral(", ")));
    subject_ = new QLineEdit(fromUtf8(message_.subject), this);
    subject_->setObjectName(QStringLiteral("mailSubject"));
    form->addRow(QString::fromUtf8(_("To:")), to_);
    form->addRow(QString::fromUtf8(_("Subject:")), subject_);
    layout->addLayout(form);

    body_ = new QTextBrowser(this);
    body_->setObjectName(QStringLiteral("mailBody"));
    // A click on a link must not navigate, or the linked page would take the place of the mail in
    // the preview.
    body_->setOpenLinks(false);
    if (message_.bodyIsHTML)
        body_->setHtml(fromUtf8(message_.body));
    else
        body_->setPlainText(fromUtf8(message_.body));
    layout->addWidget(body_, 1);

    attachments_ = new QListWidget(this);
    attachments_->setObjectName(QStringLiteral("mailAttachments"));
    for (const auto& attachment : message_.attachments)
        attachments_->addItem(QStringLiteral("%1  (%2, %3)")
                                  .arg(fromUtf8(attachment.fileName), fromUtf8(attachment.mimeType),
                                       sizeText(attachment.data.size())));
    // Allows 22 pixels for each row and 8 to spare, so three attachments give at most 74 and the
    // preview above keeps the remaining height.
    attachments_->setMaximumHeight(22 * std::max<int>(1, static_cast<int>(message_.attachments.size())) + 8);
    attachments_->setVisible(!message_.attachments.empty());
    layout->addWidget(attachments_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("mailStatus"));
    status_->setWordWrap(true);
    // Takes no room until send() has a refusal or its progress to show.
    status_->hide();
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    cancelButton_ = new QPushButton(QString::fromUtf8(_("Cancel")), this);
    saveButton_ = new QPushButton(QString::fromUtf8(_("Save as .eml\u2026")), this);
    sendButton_ = new QPushButton(QString::fromUtf8(_("Send")), this);
    sendButton_->setDefault(true);
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    buttons->addWidget(sendButton_);
    layout->addLayout(buttons);
    connect(cancelButton_, &QPushButton::clicked, this, &MailComposeWindow::cancel);
    connect(saveButton_, &QPushButton::clicked, this, &MailComposeWindow::askWhereToSave);
    connect(sendButton_, &QPushButton::clicked, this, &MailComposeWindow::send);
}

// Pieces are trimmed and empty ones dropped, so "a; b,, c," yields a, b and c. Nothing is checked
// for being an address here; send() does that.
QStringList MailComposeWindow::recipients() const
{
    QStringList list;
    for (const QString& part : to_->text().split(QRegularExpression(QStringLiteral("[,;]"))))
        if (const QString address = part.trimmed(); !address.isEmpty())
            list << address;
    return list;
}

MailMessage MailComposeWindow::message() const
{
    // Body and attachments come from this copy, since the window offers no way to edit them. The
    // recipients are cleared before the field is read, or the original ones would appear twice.
    MailMessage mail = message_;
    mail.toRecipients.clear();
    for (const QString& recipient : recipients())
        mail.toRecipients.push_back(recipient.toStdString());
    mail.subject = subject_->text().toStdString();
    return mail;
}

// HTML is turned into text by QTextDocument, which would keep only a link's caption, so the
// targets are first written into the visible text.
QString MailComposeWindow::plainBody(const MailMessage& message)
{
    if (!message.bodyIsHTML)
        return fromUtf8(message.body);
    // Matches only targets in double quotes. The lazy group ends at the first closing tag, so two
    // links in one body stay separate, and the dot also matches line breaks because a caption may
    // span lines.
    static const QRegularExpression anchor(QStringLiteral(R"re(<a\s[^>]*href\s*=\s*"([^"]*)"[^>]*>(.*?)</a>)re"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    QString html = fromUtf8(message.body);
    // The angle brackets are written as entities because the result is parsed as HTML once more;
    // bare ones would be taken for a tag and the target would vanish. A link with the caption Song
    // and the target u ends up as "Song <u>".
    html.replace(anchor, QStringLiteral("\\2 &lt;\\1&gt;"));
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

// Values travel as separate list entries, so spaces and quotes in a subject or path need no
// escaping. Recipients come last and without an option name, which is why send() refuses one that
// starts with a dash: it could be read as an option.
QStringList MailComposeWindow::xdgEmailArguments(const MailMessage& message, const QStringList& attachmentPaths)
{
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), fromUtf8(message.subject),
                          QStringLiteral("--body"), plainBody(message)};
    for (const QString& path : attachmentPaths)
        arguments << QStringLiteral("--attach") << path;
    for (const auto& recipient : message.toRecipients)
        arguments << fromUtf8(recipient);
    return arguments;
}

QString MailComposeWindow::safeFileName(const QString& name)
{
    // Both separators are cut, whatever the platform, since the name may come from elsewhere:
    // "a/b\c.pdf" becomes "c.pdf", and a name ending in a slash becomes empty.
    QString base = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    for (QChar& c : base)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    // Trimming comes before the test, so a padded ".." is caught too and replaced by the fallback
    // name.
    base = base.trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        return QStringLiteral("attachment");
    return base;
}

// On success the paths stand in the order of the attachments. On failure the error is set and what
// was already written stays in the folder until a later hand-off clears old ones.
bool MailComposeWindow::writeAttachments(QStringList& paths, QString& folder, QString& error) const
{
    removeOldOutgoing(tools_.outgoingDirectory);
    // The time down to milliseconds plus eight digits of a random UUID keep two hand-offs apart,
    // so a client still reading one mail's files does not see them overwritten by the next.
    folder = QDir(tools_.outgoingDirectory)
                 .filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz-")) +
                           QUuid::createUuid().toString(QUuid::Id128).left(8));
    // Made even for a mail without attachments, because send() puts the log of xdg-email there as
    // well.
    if (!QDir().mkpath(folder)) {
        error = QString::fromUtf8(_("cannot make the folder %1")).arg(folder);
        return false;
    }
    for (const auto& attachment : message_.attachments) {
        QString name = safeFileName(fromUtf8(attachment.fileName));
        // Attachments may share a name: a second "a.pdf" is written as "2-a.pdf" and a third as
        // "3-a.pdf". The number goes in front so that the extension, by which clients may tell the
        // type, stays at the end.
        for (int copy = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++copy)
            name = QStringLiteral("%1-%2").arg(copy).arg(safeFileName(fromUtf8(attachment.fileName)));
        const QString path = QDir(folder).filePath(name);
        // The file is closed at the end of each pass, so its contents are flushed before send()
        // starts the program that reads them.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(attachment.data.data(), static_cast<qint64>(attachment.data.size())) !=
                static_cast<qint64>(attachment.data.size())) {
            error = QString::fromUtf8(_("cannot write %1: %2")).arg(path, file.errorString());
            return false;
        }
        paths << path;
    }
    return true;
}

void MailComposeWindow::send()
{
    // Stops a second call while the first hand-off runs, which would give the client the same mail
    // twice.
    if (reported_ || handOff_)
        return;
    // Runs before any file is written, and leaves the window open for a correction. An empty list
    // passes, so the recipients can still be filled in at the mail client.
    for (const QString& recipient : recipients()) {
        if (recipient.startsWith(QLatin1Char('-')) || !isEmailAddress(recipient.toStdString())) {
            status_->setStyleSheet(QStringLiteral("color: %1;").arg(ui::css(palette_.brandText)));
            status_->setText(QString::fromUtf8(_("\u201c%1\u201d is not an e-mail address.")).arg(recipient));
            status_->show();
            to_->setFocus();
            return;
        }
    }
    if (tools_.xdgEmail.isEmpty()) {
        report(MailComposeResult::Failed, QString::fromUtf8(_("no mail client is set up (xdg-email is not installed)")));
        return;
    }
    QStringList paths;
    QString folder;
    QString error;
    if (!writeAttachments(paths, folder, error)) {
        report(MailComposeResult::Failed, error);
        return;
    }

    // The process belongs to the application: the mail client it starts may
    // outlive this window. Its output goes to a file, never into a pipe that
    // nobody reads once the window has gone.
    auto* process = new QProcess(QCoreApplication::instance());
    handOff_ = process;
    const QString log = QDir(folder).filePath(QStringLiteral("xdg-email.log"));
    process->setProgram(tools_.xdgEmail);
    process->setArguments(xdgEmailArguments(message(), paths));
    process->setStandardInputFile(QProcess::nullDevice());
    // Error output is merged into the log file, where handOffFinished() looks for the reason of a
    // failure.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(log);
    // The handlers below belong to the process, not to the window, so they may run after the
    // window is gone; the guarded pointer is then null and only the process is cleaned up.
    QPointer<MailComposeWindow> self(this);
    connect(process, &QProcess::finished, process, [self, process, log](int exitCode, QProcess::ExitStatus status) {
        // A crash has no meaningful exit code and is passed on as -1, which handOffFinished()
        // tells apart by its sign.
        if (self)
            self->handOffFinished(status == QProcess::NormalExit ? exitCode : -1, log);
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, process, [self, process](QProcess::ProcessError problem) {
        // A program that never started sends no finished signal, so it is reported and deleted
        // here. A crash is followed by finished, and handling it here too would deal with it
        // twice.
        if (problem != QProcess::FailedToStart)
            return;
        if (self)
            self->report(MailComposeResult::Failed,
                         QString::fromUtf8(_("cannot start %1: %2")).arg(process->program(), process->errorString()));
        process->deleteLater();
    });
    // Bound to the window, so the timer does nothing once that is destroyed. If the process ends
    // after this has reported Sent, report() ignores the late result.
    QTimer::singleShot(kHandOffMilliseconds, this, [this] {
        if (handOff_ && handOff_->state() != QProcess::NotRunning)
            report(MailComposeResult::Sent);
    });
    for (QPushButton* button : {sendButton_, saveButton_, cancelButton_})
        button->setEnabled(false);
    status_->setStyleSheet(QString());
    status_->setText(QString::fromUtf8(_("Handing the mail to your mail client\u2026")));
    status_->show();
    // Started only after the signals are connected, since a failure to start may be signalled from
    // within this call.
    process->start();
}

void MailComposeWindow::handOffFinished(int exitCode, const QString& errorFile)
{
    if (exitCode == 0) {
        report(MailComposeResult::Sent);
        return;
    }
    QFile log(errorFile);
    QString detail;
    // Reads at most 4096 bytes and keeps the first line. Trimming first skips leading blank lines,
    // so with code 3 and a log starting "no client" the message reads "xdg-email ended with code
    // 3: no client".
    if (log.open(QIODevice::ReadOnly))
        detail = QString::fromLocal8Bit(log.read(4096)).trimmed().section(QLatin1Char('\n'), 0, 0);
    const QString what = exitCode < 0 ? QString::fromUtf8(_("xdg-email crashed"))
                                      : QString::fromUtf8(_("xdg-email ended with code %1")).arg(exitCode);
    report(MailComposeResult::Failed, detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
}

void MailComposeWindow::askWhereToSave()
{
    QString name = subject_->text().trimmed();
    if (name.isEmpty())
        name = QStringLiteral("mail");
    // The subject may hold characters that do not belong in a name; of a subject with slashes only
    // the part after the last one is suggested, so "Mix 1/2" gives "2.eml".
    const QString suggested = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                                  .filePath(safeFileName(name + QStringLiteral(".eml")));
    QString path = QFileDialog::getSaveFileName(this, QString::fromUtf8(_("Save mail")), suggested,
                                                QString::fromUtf8(_("Mail messages (*.eml)")));
    // Dismissing the file dialog reports nothing, and the compose window stays open.
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
        path += QStringLiteral(".eml");
    saveTo(path);
}

void MailComposeWindow::saveTo(const QString& path)
{
    if (reported_)
        return;
    MimeEnvelope envelope;
    // A new seed for each save gives each file its own part boundary. The sender is left empty, so
    // no From header is written.
    envelope.boundarySeed = QUuid::createUuid().toString().toStdString();
    const std::string mime = buildMimeMessage(message(), envelope);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing file at that path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(mime.data(), static_cast<qint64>(mime.size())) < 0 ||
        !file.commit()) {
        report(MailComposeResult::Failed, QString::fromUtf8(_("cannot write %1: %2")).arg(path, file.errorString()));
        return;
    }
    report(MailComposeResult::Saved);
}

void MailComposeWindow::cancel() { report(MailComposeResult::Cancelled); }

// QDialog calls this for the Escape key. It does nothing once a hand-off has begun, as the mail
// may already be with the client and Cancelled would be untrue.
void MailComposeWindow::reject()
{
    if (!handOff_)
        cancel();
}

void MailComposeWindow::closeEvent(QCloseEvent* event)
{
    // While the mail client is being started the window stays.
    if (!reported_ && handOff_) {
        event->ignore();
        return;
    }
    if (!reported_)
        report(MailComposeResult::Cancelled);
    event->accept();
}

void MailComposeWindow::report(MailComposeResult result, const QString& error)
{
    // The exit of the process, the timer and the user can each bring a result; the first wins, so
    // the completion runs at most once.
    if (reported_)
        return;
    reported_ = true;
    // The completion is moved to a local and called last, when the window is hidden and
    // hasReported() is true, so it may open another mail at once. deleteLater() waits for the
    // event loop, which keeps this object alive through the call.
    const auto completion = std::move(completion_);
    completion_ = nullptr;
    hide();
    deleteLater();
    if (completion)
        completion(result, error.toStdString());
}

} // namespace lumitra::platform::mail
