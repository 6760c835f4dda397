#include "FrmSelEmpresa.h"
#include "core/EmpresaCorrente.h"
#include "core/Globals.h"
#include "core/ListasPermitidas.h"
#include "MDIPrincipalPonto.h"
#include "core/Numeros.h"
#include "Startup.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Twips.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace {
const QString kTitulo = QStringLiteral("Tavrino");
}

FrmSelEmpresa::FrmSelEmpresa() {
    setObjectName(QStringLiteral("FrmSelEmpresa"));
    setWindowTitle(QStringLiteral("Selecionar Empresa"));

    m_label = new QLabel(QStringLiteral("Escolha a Empresa:"), this);
    m_label->setObjectName(QStringLiteral("Label38"));
    m_lista = new QComboBox(this);
    m_lista->setObjectName(QStringLiteral("lstSelEmpresa"));
    m_lista->setEditable(true);
    m_lista->setInsertPolicy(QComboBox::NoInsert);
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSizeF(9.75);
    m_lista->setFont(fonte);
    m_confirma = new QPushButton(QStringLiteral("&Confirma"), this);
    m_confirma->setObjectName(QStringLiteral("cmdConfirma"));
    m_cancela = new QPushButton(QStringLiteral("C&ancela"), this);
    m_cancela->setObjectName(QStringLiteral("cmdCancela"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_lista);
    layout->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_confirma);
    botoes->addWidget(m_cancela);
    layout->addLayout(botoes);

    connect(m_confirma, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { Confirma(); }); });
    connect(m_cancela, &QPushButton::clicked, this, &FrmSelEmpresa::Cancela);
    // Enter presses the confirm button (keyPressEvent), or the button that has the focus;
    // Esc presses the cancel button.
    m_confirma->setAutoDefault(true);
    m_cancela->setAutoDefault(true);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &FrmSelEmpresa::Cancela);
}

FrmSelEmpresa::~FrmSelEmpresa() {
    m_rs.close();
}

FrmSelEmpresa* FrmSelEmpresa::Abre() {
    auto* janela = new FrmSelEmpresa;
    try {
        if (janela->Carrega())
            return janela;
    } catch (...) {
        delete janela;
        throw;
    }
    delete janela;
    return nullptr;
}

bool FrmSelEmpresa::Carrega() {
    const Condicao filtro = CondicaoEmpresas(gEmpresasPermitidas);
    m_rs = db::Recordset(gConexao);
    m_rs.open(MDIPrincipalPonto::SelecaoEmpresas(filtro), filtro.valores);
    if (m_rs.eof()) {
        ui::MsgBox(QStringLiteral("Nenhuma empresa a selecionar"), kTitulo);
        return false;
    }
    m_lista->clear();
    for (; !m_rs.eof(); m_rs.moveNext()) {
        m_lista->addItem(FormataNumero(m_rs.value(QStringLiteral("Codigo")), QStringLiteral("####")) +
                         QStringLiteral(" - ") + m_rs.text(QStringLiteral("RazaoSocial")));
    }
    m_lista->setCurrentIndex(-1);
    m_lista->setEditText(QString());
    return true;
}

void FrmSelEmpresa::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (m_posicionada)
        return;
    m_posicionada = true;
    // 5550 by 3930 twips, at the top left corner of the main window's client area.
    QWidget* quadro = parentWidget() ? static_cast<QWidget*>(parentWidget()) : this;
    quadro->resize(ui::twipsSize(5550, 3930));
    quadro->move(0, 0);
}

// The list and the window let Enter through to here when no button has the focus.
void FrmSelEmpresa::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        ExecutaAcao([this] { Confirma(); });
        return;
    }
    QWidget::keyPressEvent(e);
}

double FrmSelEmpresa::CodigoCombo(const QString& texto, int largura) {
    // The current rounding mode rounds halves to the even number.
    return std::nearbyint(NumeroInicial(texto.left(largura), Brancos::Iniciais));
}

void FrmSelEmpresa::Confirma() {
    const QString texto = m_lista->currentText();
    if (texto.trimmed().isEmpty())
        return;
    const double codigo = CodigoCombo(texto, 4);
    // A number that goes on past the code's four places is no company code: read back, it
    // would name another company ("12345" as 1234).
    const bool cabe = CodigoCombo(texto, int(texto.size())) == codigo;
    if (!cabe || codigo < 1 || codigo > std::numeric_limits<std::int16_t>::max()) {
        ui::MsgBox(QStringLiteral("Código de empresa inválido!"), kTitulo);
        return;
    }
    // Only the user's companies are in the selection.
    m_rs.moveFirst();
    if (!m_rs.find(QStringLiteral("Codigo"), int(codigo))) {
        ui::MsgBox(QStringLiteral("Empresa não encontrada!"), kTitulo);
        return;
    }
    MDIPrincipalPonto* principal = MDIPrincipalPonto::instancia();
    if (principal) {
        // Open windows hold what they loaded for the current company; a switch under them
        // would mix two companies' data.
        for (QMdiSubWindow* sub : principal->AreaMdi()->subWindowList()) {
            if (sub->widget() && sub->widget() != this && sub->isVisible()) {
                ui::MsgBox(QStringLiteral("Feche as janelas abertas antes de trocar de empresa."),
                           kTitulo);
                return;
            }
        }
    }
    const DadosEmpresa empresa = DadosDaEmpresa(m_rs);
    try {
        TornaEmpresaCorrente(empresa);
    } catch (const std::exception& erro) {
        MostraErro(erro);
        return;
    }
    SetPainelStatus(1, LegendaEmpresa(empresa, QStringLiteral("-")));
    close();
}

void FrmSelEmpresa::Cancela() {
    close();
}
