#include "ImpressaoConsole.h"
#include "ImpressaoDireta.h"
#include "platform/print/PagePrinter.h"
#include "platform/print/PrinterList.h"

namespace {

class DestinoImpressaoRapida : public relatorios::DestinoBytes {
public:
    DestinoImpressaoRapida() : m_saida(false) {}
    bool abre(const QString& alvo) { return m_saida.abre(alvo) || falha(); }
    bool grava(const QByteArray& bytes) override { return m_saida.escreveBytes(bytes) || falha(); }
    bool conclui() override { return m_saida.fecha() || falha(); }
    QString erro() const override { return m_erro; }

private:
    bool falha() {
        if (m_erro.isEmpty()) {
            const QString destino = m_saida.destino();
            m_erro = destino.isEmpty()
                         ? m_saida.erro()
                         : QStringLiteral("Não foi possível imprimir em \"%1\": %2")
                               .arg(destino, m_saida.erro());
        }
        return false;
    }
    SaidaImpressaoRapida m_saida;
    QString m_erro;
};

} // namespace

ImpressoraConsole::ImpressoraConsole(const QString& impressora, const QString& titulo,
                                     const QString& arquivoPdf)
    : m_impressora(impressora), m_titulo(titulo), m_arquivoPdf(arquivoPdf) {}

bool ImpressoraConsole::imprime(const QList<QStringList>& paginas,
                                const relatorios::FormatoGrafico& formato, QString* erro) {
    // The run's font and paper for this job only; listings printing later set their own.
    const QFont fonteAnterior = print::printerFont();
    print::setPrinterFont(print::fixedFont(QStringLiteral("Courier New"), formato.pontos));
    struct Restaura {
        QFont fonte;
        ~Restaura() { print::setPrinterFont(fonte); }
    } restaura{fonteAnterior};
    const print::PrinterPageScope folha(
        {formato.papelCarta ? QPageSize::Letter : QPageSize::A4, formato.paisagem, formato.linhas});
    const QString nome = m_arquivoPdf.isEmpty()
                             ? (m_impressora.isEmpty() ? print::currentPrinterName() : m_impressora)
                             : m_arquivoPdf;
    QString motivo;
    std::unique_ptr<print::PageDocument> doc =
        print::PagePrinter::current().begin(m_arquivoPdf.isEmpty() ? m_impressora : QString(),
                                            m_titulo, m_arquivoPdf, &motivo);
    if (doc) {
        for (qsizetype p = 0; p < paginas.size(); ++p) {
            if (p > 0) doc->newPage();
            for (const QString& l : paginas[p]) doc->printLine(l);
        }
        if (doc->end()) return true;
        motivo = QStringLiteral("a impressão não pôde ser concluída");
    }
    if (erro)
        *erro = QStringLiteral("Não foi possível imprimir em \"%1\": %2").arg(nome, motivo);
    return false;
}

relatorios::AbreDestino AbreImpressaoRapida(const QString& alvo) {
    return [alvo](QString* erro) -> std::unique_ptr<relatorios::DestinoBytes> {
        auto d = std::make_unique<DestinoImpressaoRapida>();
        if (d->abre(alvo)) return d;
        if (erro) *erro = d->erro();
        return nullptr;
    };
}
