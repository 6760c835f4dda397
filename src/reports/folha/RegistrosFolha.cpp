/*
 * Builds payroll movement records and checks the employee keys they carry. LayoutRegistroFolha
 * picks a layout's column table, PreencheRegistroFolha tests a row against it and fills the
 * fields, and RegistroFolha turns the result into bytes. ChaveEmpregadoFolha gives an employee's
 * key under a layout, and both key checks call it, so they judge the same keys the posting would
 * store. The functions share only the constant tables, and refusals come back as text, not as
 * exceptions.
 */
#include "RegistrosFolha.h"
#include "platform/text/RegistroFixo.h"
#include <QHash>
#include <QMultiHash>
#include <algorithm>
#include <QStringList>

using relatorios::LayoutFolha;

namespace folha {

namespace {

using text::Alinhamento;
using text::CampoFixo;
using text::LayoutFixo;

// The fill finds fields by these texts and skips one the table lacks, so a table that spelled a
// name its own way would leave that field unfilled without a message.
const QString kEmpresa = QStringLiteral("Empresa");
const QString kEmpregado = QStringLiteral("Empregado");
const QString kEvento = QStringLiteral("Evento");
const QString kReferencia = QStringLiteral("Referência");

CampoFixo Zeros(const QString& nome, int coluna, int largura) {
    return {nome, coluna, largura, Alinhamento::Zeros};
}

// Constant fields are fields too, so that the table shows every column of the record.
const LayoutFixo kSoftBras({Zeros(kEmpresa, 1, 2), Zeros(kEmpregado, 3, 4), Zeros(kEvento, 7, 3),
                            Zeros(kReferencia, 10, 5)});
// No field names columns 48 to 97; Fixo4 takes 98 and 99, where the table ends.
const LayoutFixo kContimatic({Zeros(kEmpregado, 1, 10), {QStringLiteral("Fixo1"), 11, 5},
                              Zeros(kEvento, 16, 5), {QStringLiteral("Fixo2"), 21, 10},
                              Zeros(kReferencia, 31, 5), {QStringLiteral("Fixo3"), 36, 2},
                              {QStringLiteral("Data"), 38, 10},
                              {QStringLiteral("Fixo4"), 98, 2}});
// The first 35 columns match kContimatic field by field, which lets the fill share the Fixo1 and
// Fixo2 values between the two.
const LayoutFixo kContimatic2({Zeros(kEmpregado, 1, 10), {QStringLiteral("Fixo1"), 11, 5},
                               Zeros(kEvento, 16, 5), {QStringLiteral("Fixo2"), 21, 10},
                               Zeros(kReferencia, 31, 5)});
const LayoutFixo kCucaFresca({Zeros(kEmpresa, 1, 4), Zeros(kEmpregado, 5, 6), Zeros(kEvento, 11, 5),
                              {QStringLiteral("Data"), 16, 8}, {QStringLiteral("Fixo"), 24, 7},
                              Zeros(kReferencia, 31, 5)});

// Used in messages only. Callers turn away layouts without a table first, so the empty default
// does not reach the operator.
QString NomeLayout(LayoutFolha layout) {
    switch (layout) {
    case LayoutFolha::SoftBras: return QStringLiteral("1) SoftBras");
    case LayoutFolha::Contimatic: return QStringLiteral("2) Contimatic");
    case LayoutFolha::CucaFresca: return QStringLiteral("3) Cuca Fresca");
    case LayoutFolha::Contimatic2: return QStringLiteral("4) Contimatic 2");
    default: return {};
    }
}

// Only under these two can the key differ from the employee code, so the key checks return at once
// for the others.
bool Contimatic(LayoutFolha layout) {
    return layout == LayoutFolha::Contimatic || layout == LayoutFolha::Contimatic2;
}

// Leaves out the closing sentence: ConfereChavesFolha may join this text to another and closes
// both once.
QString ChavesRepetidas(LayoutFolha layout, const QStringList& repetidas) {
    return QStringLiteral("Empregados com a mesma chave no leiaute \"%1\": %2.")
        .arg(NomeLayout(layout), repetidas.join(QStringLiteral("; ")));
}

} // namespace

const text::LayoutFixo* LayoutRegistroFolha(LayoutFolha layout) {
    switch (layout) {
    case LayoutFolha::SoftBras: return &kSoftBras;
    case LayoutFolha::Contimatic: return &kContimatic;
    case LayoutFolha::CucaFresca: return &kCucaFresca;
    case LayoutFolha::Contimatic2: return &kContimatic2;
    default: return nullptr;
    }
}

// Minutes × 100 / 60 is minutes × 10 / 6, and the 3 added is half the divisor, so the integer
// division rounds: 820 gives 800 + 203 / 6 = 833.
qint64 HorasDecimais(qint64 hmm) {
    const qint64 horas = hmm / 100;  // whole part of a non-negative reference
    const qint64 minutos = hmm % 100;
    // minutes × 100 / 60 in hundredths, to the nearest (a third never ties)
    return horas * 100 + (minutos * 10 + 3) / 6;
}

std::optional<text::RegistroFixo> PreencheRegistroFolha(LayoutFolha layout, const LinhaFolha& linha,
                                                        const QString& tipoHora, const QDate& dataFinal,
                                                        QString* erro) {
    // Cleared first, so that no record with an empty text can only mean a layout without records.
    if (erro)
        erro->clear();
    const LayoutFixo* tabela = LayoutRegistroFolha(layout);
    if (!tabela)
        return std::nullopt;
    // The three texts go in through one arg call, so a percent sign inside one is not taken for a
    // place marker.
    auto recusa = [&](const QString& campo, const QString& valor) {
        if (erro)
            *erro = QStringLiteral("O movimento do empregado %1, evento %2, não cabe no leiaute \"%3\": "
                                   "o campo %4 não comporta o valor %5.")
                        .arg(linha.empregado)
                        .arg(linha.evento)
                        .arg(NomeLayout(layout), campo, valor);
        return std::nullopt;
    };

    // With 1.30 hours (130), Contimatic writes 150; Contimatic 2 does so only for "HC" and
    // otherwise keeps 130. A count of days stays as it is in both.
    const bool converte = !linha.emDias && (layout == LayoutFolha::Contimatic ||
                                            (layout == LayoutFolha::Contimatic2 &&
                                             tipoHora == QLatin1String("HC")));
    // Must come before the conversion, which holds only for references from 0 up.
    if (linha.referencia < 0)
        return recusa(kReferencia, QString::number(linha.referencia / 100.0, 'f', 2));
    const qint64 referencia = converte ? HorasDecimais(linha.referencia) : linha.referencia;

    text::RegistroFixo r(*tabela);
    for (const auto& [campo, valor] : {std::pair{kEmpresa, qint64(linha.empresa)},
                                       std::pair{kEmpregado, qint64(linha.empregado)},
                                       std::pair{kEvento, qint64(linha.evento)},
                                       std::pair{kReferencia, referencia}}) {
        // The Contimatic tables have no company field; without this skip the lookup below would
        // use index -1.
        if (tabela->indice(campo) < 0)
            continue;
        // The reference is measured after conversion: 99999 fills its five digits, while 100000 is
        // refused and shown as 1000.00. Employee 12345 is refused by SoftBras's four digits but
        // fits Contimatic's ten.
        const int largura = tabela->campos().at(tabela->indice(campo)).largura;
        if (valor < 0 || QString::number(valor).size() > largura)
            return recusa(campo, campo == kReferencia ? QString::number(valor / 100.0, 'f', 2)
                                                      : QString::number(valor));
        r.define(campo, valor);
    }
    // Contimatic sets its three extra fields and falls through to the two it shares with
    // Contimatic 2. SoftBras has no constant fields, so the loop has already filled it.
    switch (layout) {
    case LayoutFolha::Contimatic:
        r.define(QStringLiteral("Fixo3"), QStringLiteral("01"));
        r.define(QStringLiteral("Data"), QStringLiteral("00/00/0000"));
        r.define(QStringLiteral("Fixo4"), QStringLiteral("00"));
        [[fallthrough]];
    case LayoutFolha::Contimatic2:
        r.define(QStringLiteral("Fixo1"), QStringLiteral("00000"));
        r.define(QStringLiteral("Fixo2"), QStringLiteral("0000000000"));
        break;
    case LayoutFolha::CucaFresca:
        r.define(QStringLiteral("Data"), dataFinal.toString(QStringLiteral("ddMMyyyy")));
        r.define(QStringLiteral("Fixo"), QStringLiteral("0000000"));
        break;
    default:
        break;
    }
    return r;
}

QByteArray RegistroFolha(LayoutFolha layout, const LinhaFolha& linha, const QString& tipoHora,
                         const QDate& dataFinal, QString* erro) {
    const std::optional<text::RegistroFixo> r = PreencheRegistroFolha(layout, linha, tipoHora, dataFinal, erro);
    if (!r)
        return {};
    const QByteArray bytes = r->monta();
    // A row that passed the checks can still fail in assembly; the record's own message is then
    // handed on.
    if (bytes.isEmpty() && erro)
        *erro = r->erro();
    return bytes;
}

// Blank, non-numeric or overflowing text fails toInt and counts as no number. "0012" gives 12
// under both Contimatic layouts; "A12" gives 0 under the first and the employee code under the
// second.
int ChaveEmpregadoFolha(LayoutFolha layout, int codigo, const QString& numeroRegistro) {
    if (!Contimatic(layout))
        return codigo;
    bool ok = false;
    const int registro = numeroRegistro.trimmed().toInt(&ok);
    if (layout == LayoutFolha::Contimatic)
        return ok && registro > 0 ? registro : 0;
    return ok && registro > 0 ? registro : codigo;
}

// Expects each employee once, since a repeated one would clash with himself. The first holder of a
// key stays its owner: codes 5, 8 and 9 sharing key 12 are reported as 5 with 8 and 5 with 9.
QString ConfereChavesFolha(LayoutFolha layout, const std::vector<EmpregadoChave>& empregados) {
    if (!Contimatic(layout))
        return {};
    QStringList semChave, repetidas;
    QHash<int, int> donoDaChave;  // key -> employee code
    for (const EmpregadoChave& e : empregados) {
        const int chave = ChaveEmpregadoFolha(layout, e.codigo, e.numeroRegistro);
        if (chave <= 0) {
            semChave << QString::number(e.codigo);
            // Employees without a key are not entered as owners, or they would also be reported as
            // sharing key 0.
            continue;
        }
        auto it = donoDaChave.constFind(chave);
        if (it != donoDaChave.constEnd())
            repetidas << QStringLiteral("%1 e %2 (chave %3)").arg(*it).arg(e.codigo).arg(chave);
        else
            donoDaChave.insert(chave, e.codigo);
    }
    QStringList partes;
    if (!semChave.isEmpty())
        partes << QStringLiteral("Empregados sem Número de Registro válido para o leiaute \"%1\": %2.")
                      .arg(NomeLayout(layout), semChave.join(QStringLiteral(", ")));
    if (!repetidas.isEmpty())
        partes << ChavesRepetidas(layout, repetidas);
    if (partes.isEmpty())
        return {};
    return partes.join(QLatin1Char(' ')) + QStringLiteral(" O movimento não foi gerado.");
}

QString ConfereChavesDaEmpresa(LayoutFolha layout, const std::vector<EmpregadoChave>& daExecucao,
                               const std::vector<EmpregadoChave>& daEmpresa) {
    if (!Contimatic(layout))
        return {};
    QMultiHash<int, int> donos;  // a key a row may carry -> the employee it would be
    for (const EmpregadoChave& e : daEmpresa) {
        // Each employee is entered under his code as well as his key. If employee 5 has register
        // number 8 and the company has an employee 8, key 8 has both as owners and a run of 5 is
        // refused.
        donos.insert(e.codigo, e.codigo);
        const int chave = ChaveEmpregadoFolha(layout, e.codigo, e.numeroRegistro);
        if (chave > 0 && chave != e.codigo)
            donos.insert(chave, e.codigo);
    }
    QStringList repetidas;
    for (const EmpregadoChave& e : daExecucao) {
        const int chave = ChaveEmpregadoFolha(layout, e.codigo, e.numeroRegistro);
        // A missing key is not reported here; ConfereChavesFolha names it.
        if (chave <= 0)
            continue;
        QList<int> outros = donos.values(chave);
        // The hash promises no useful order: sorting fixes the order of the message, and unique
        // removes only neighbouring duplicates.
        std::sort(outros.begin(), outros.end());
        outros.erase(std::unique(outros.begin(), outros.end()), outros.end());
        // The company's list may include the run's own employees, so an owner with the same code
        // is no clash.
        for (int outro : std::as_const(outros))
            if (outro != e.codigo)
                repetidas << QStringLiteral("%1 e %2 (chave %3)").arg(e.codigo).arg(outro).arg(chave);
    }
    if (repetidas.isEmpty())
        return {};
    return ChavesRepetidas(layout, repetidas) + QStringLiteral(" O movimento não foi gerado.");
}

} // namespace folha
