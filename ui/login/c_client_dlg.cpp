#include "ui/login/c_client_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/client_assembly.h"
#include "engine/ctray.h"
#include "engine/work_then_step.h"
#include "foundation/ascii_text.h"
#include "foundation/client_startup.h"
#include "foundation/login_info.h"
#include "foundation/startup_settings.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/link_label.h"
#include "ui/controls/object_names.h"

namespace tx {
namespace {

constexpr int kDialog = 102;
constexpr int kPromptLabel = 1076;
constexpr int kLoginLabel = 1192;
constexpr int kPasswordLabel = 1193;
constexpr int kUserNameEdit = 1031;
constexpr int kPasswordEdit = 1003;
constexpr int kRememberBox = 1041;
constexpr int kForgotLink = 1034;
constexpr int kLogInButton = 1;
constexpr int kCancelButton = 2;
constexpr int kPreferencesButton = 1075;

const char* const kUserNameTip = " Please enter your user login here ";
const char* const kPasswordTip = " Please enter your password here ";
const char* const kRememberTip =
    " Check the box if you want the password \n to be remembered next time you try to log in. ";
const char* const kNoSecretServiceTip =
    "No Secret Service runs on this desktop, so the password cannot be remembered.";
const char* const kForgotTip = " Click here if you forget your password\n and want to retrieve it.";

QLineEdit* WhiteEdit(QWidget& parent, int id, const char* tip) {
    auto* edit = new QLineEdit(&parent);
    NameControl(*edit, id, QString::fromUtf8(tip));
    edit->setToolTip(QString::fromUtf8(tip));
    PaintWhite(*edit);
    return edit;
}

QLabel* Label(QWidget& parent, int id, const QString& text) {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(ControlName(id));
    return label;
}

}  // namespace

CClientDlg::CClientDlg(UiContext& context, const OpenWindows& windows)
    : QDialog(nullptr),
      context_(context),
      windows_(windows),
      flow_(LoginFlowParts{*context.state.config, context.secrets, builtInServers_,
                           *context.state.logs, context.client.operations(), context.ui, *this,
                           context.client.login(), context.tasks, context.loop,
                           context.state.settings.productName,
                           [this] { return context_.client.projects().hasActiveProject(); },
                           [this] { startSession(); }, [this] { logOut(); }}) {
    setObjectName(WindowName(kDialog));
    setWindowTitle(Q(LoginCaption(context.state.settings)));
    PaintDialogBackground(*this);
    buildControls();
    fillFromStoredLogin();
    userName_->setFocus();
}

CClientDlg::~CClientDlg() = default;

void CClientDlg::buildControls() {
    auto* prompt =
        Label(*this, kPromptLabel, QStringLiteral("Please enter your login and password"));
    QFont promptFont = prompt->font();
    promptFont.setPointSize(10);
    prompt->setFont(promptFont);

    userName_ = WhiteEdit(*this, kUserNameEdit, kUserNameTip);
    password_ = WhiteEdit(*this, kPasswordEdit, kPasswordTip);
    password_->setEchoMode(QLineEdit::Password);
    remember_ = new QCheckBox(QStringLiteral("Remember password"), this);
    NameControl(*remember_, kRememberBox, remember_->text());
    auto* forgot = new LinkLabel(QStringLiteral("Forget password?"), 9, this);
    NameControl(*forgot, kForgotLink, forgot->text());
    forgot->setToolTip(QString::fromUtf8(kForgotTip));
    connect(forgot, &LinkLabel::clicked, this, [this] { openPasswordRetrieval(); });

    auto* fields = new QGridLayout;
    fields->addWidget(Label(*this, kLoginLabel, QStringLiteral("Login:")), 0, 0);
    fields->addWidget(userName_, 0, 1);
    fields->addWidget(Label(*this, kPasswordLabel, QStringLiteral("Password:")), 1, 0);
    fields->addWidget(password_, 1, 1);
    fields->addWidget(remember_, 2, 1);
    fields->addWidget(forgot, 3, 1);
    fields->setColumnMinimumWidth(1, 200);

    logInButton_ = new QPushButton(QStringLiteral("Log In"), this);
    NameControl(*logInButton_, kLogInButton, logInButton_->text());
    logInButton_->setDefault(true);
    connect(logInButton_, &QPushButton::clicked, this, [this] { logIn(); });
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    NameControl(*cancel, kCancelButton, cancel->text());
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // The preferences open from here once their window exists.
    auto* preferences = new QPushButton(QStringLiteral("Preferences"), this);
    NameControl(*preferences, kPreferencesButton, preferences->text());
    preferences->setEnabled(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(preferences);
    buttons->addStretch();
    buttons->addWidget(logInButton_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setTabOrder(userName_, password_);
}

// The stored name at once; whether a Secret Service runs and the remembered password come from a
// worker, so the dialog shows before the desktop's secret service has answered. (A password an
// older version left in the file is moved to the Secret Service here, once.)
void CClientDlg::fillFromStoredLogin() {
    ConfigStore& config = *context_.state.config;
    if (HasLegacyLoginPassword(config)) {
        const LoginInfo stored = ReadLoginInfo(config, context_.secrets, *context_.state.logs);
        showStoredLogin(stored);
        secretsAsked(context_.secrets.available(), stored.userName, stored.password);
        return;
    }
    const LoginInfo stored = ReadLoginName(config);
    showStoredLogin(stored);
    struct Answer {
        bool available = false;
        std::string password;
    };
    SecretStore& secrets = context_.secrets;
    Logger& log = *context_.state.logs;
    const std::string name = stored.userName;
    const bool remembered = stored.rememberPassword;
    RunWorkThenStep(
        context_.tasks, context_.loop,
        [&secrets, &log, name, remembered] {
            Answer answer{secrets.available(), {}};
            if (answer.available && remembered) {
                answer.password = RememberedLoginPassword(secrets, name, log);
            }
            return answer;
        },
        [dialog = QPointer<CClientDlg>(this), name](const Answer& answer) {
            if (dialog) {
                dialog->secretsAsked(answer.available, name, answer.password);
            }
        });
}

void CClientDlg::showStoredLogin(const LoginInfo& stored) {
    userName_->setText(Q(stored.userName));
    remember_->setChecked(stored.rememberPassword);
}

// The remembered password fills the field unless the person has typed something meanwhile.
void CClientDlg::secretsAsked(bool available, const std::string& userName,
                              const std::string& password) {
    secretsAvailable_ = available;
    if (!password.empty() && password_->text().isEmpty() && S(userName_->text()) == userName) {
        password_->setText(Q(password));
    }
    offerRememberPassword();
}

// Without a Secret Service nothing can be remembered: the box says why instead.
void CClientDlg::offerRememberPassword() {
    if (secretsAvailable_) {
        remember_->setToolTip(QString::fromUtf8(kRememberTip));
        return;
    }
    remember_->setChecked(false);
    remember_->setEnabled(false);
    remember_->setToolTip(QString::fromUtf8(kNoSecretServiceTip));
    remember_->setAccessibleDescription(QString::fromUtf8(kNoSecretServiceTip));
}

void CClientDlg::logIn() {
    const LoginDialogFields fields{S(userName_->text()), S(password_->text()),
                                   remember_->isEnabled() && remember_->isChecked()};
    loginUser_ = std::string(Trim(fields.userName));
    loginPassword_ = fields.password;
    flow_.OnLoginButton(fields, [this](LoginButtonOutcome) { loginPassword_.clear(); });
}

void CClientDlg::openPasswordRetrieval() {
    ClientState& state = context_.state;
    state.server = ReadServerInfo(*state.config, builtInServers_, *state.logs);
    context_.ui.openInBrowser(state.server.pages.retrievePassword);
}

void CClientDlg::startSession() {
    context_.client.loggedIn(loginUser_, loginPassword_);
    CTray* tray = context_.client.tray();
    if (tray == nullptr) {
        return;
    }
    tray->loggedIn();
    context_.ui.updateTray(TrayState{tray->suspended(), tray->terminating()});
    tray->ShowSelectProjectDlg(0);
}

void CClientDlg::logOut() {
    context_.client.sendLogout();
    context_.ui.quitApplication();
}

void CClientDlg::setControlsEnabled(bool enabled) {
    userName_->setEnabled(enabled);
    password_->setEnabled(enabled);
    remember_->setEnabled(enabled && secretsAvailable_);
    logInButton_->setEnabled(enabled);
}

void CClientDlg::setWaitCursor(bool on) {
    waitCursor_.set(on);
}

void CClientDlg::hideDialog() {
    hide();
}

void CClientDlg::focusUserName() {
    userName_->setFocus();
}

// Cancel, Escape and closing the window end the program.
void CClientDlg::reject() {
    context_.ui.quitApplication();
}

void CClientDlg::closeEvent(QCloseEvent* event) {
    event->accept();
    context_.ui.quitApplication();
}

}  // namespace tx
