/*
 * Decides whether the typed company fields are acceptable and sets out a company row as
 * fixed-width listing text. The checking functions hand back the message to show, an empty string
 * meaning that the text passes, so a caller needs no separate success flag. The listing functions
 * read the recordset's current row and never move it, which leaves positioning and looping to the
 * caller. Small local helpers give the columns their widths, and both listing forms share them so
 * that code and inscription look alike in either.
 */
#include "RegrasEmpresa.h"
#include "platform/db/Recordset.h"
#include "core/Numeros.h"
#include "platform/text/Text.h"
#include <QRegularExpression>

QString MensagemTamanhoNivel(const QString& tamanho) {
    const QString t = tamanho.trimmed();
    if (t.isEmpty()) return {};
    // A width is a whole number: a decimal or a letter is not one.
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
    // The sign is let through here so that "-3" gets the range message below, which tells the
    // operator more than the general one.
    if (!inteiro.match(t).hasMatch())
        return QStringLiteral("Tamanho do nível na Estrutura Organizacional inválido!");
    // toInt gives 0 when the digits overflow an int, so "99999999999" also ends in the range
    // message and needs no test of its own.
    const int n = t.toInt();
    if (n < 1 || n > 10)
        return QStringLiteral(
            "Tamanho do nível na Estrutura Organizacional inválido! (Permitido de 1 a 10)");
    return {};
}

QString MensagemParNivel(const QString& tamanho, const QString& descricao, bool* focoNoTamanho) {
    const bool semTamanho = tamanho.trimmed().isEmpty();
    const bool semDescricao = descricao.trimmed().isEmpty();
    // The pointer may be null. When given, it is written on every path, so the caller need not set
    // it beforehand.
    if (focoNoTamanho) *focoNoTamanho = false;
    if (semDescricao && !semTamanho)
        return QStringLiteral("Informe a descrição do nível na Estrutura Organizacional");
    if (!semDescricao && semTamanho) {
        if (focoNoTamanho) *focoNoTamanho = true;
        return QStringLiteral("Informe o tamanho do nível na Estrutura Organizacional");
    }
    return {};
}

int CodigoDaLista(const QString& texto, int caracteres) {
    // The cut comes before the reading, so digits further right never join the code: "12345" with
    // 4 is read from "1234".
    return InteiroInicial(texto.left(caracteres), Brancos::EmQualquerLugar);
}

QString MensagemCNPJ(const QString& numero) {
    if (numero.trimmed().isEmpty()) return {};
    const QString calculado = DigitoCNPJ(numero);
    // The mask puts the two check digits at index 17: fourteen characters up to the branch
    // separator and branch digits, then the hyphen at 16. A number stored without its literals
    // would be compared at the wrong place.
    if (calculado == numero.mid(17, 2)) return {};
    return QStringLiteral("CNPJ inválido ! Dígito calculado = ") + calculado;
}

QString MensagemCPF(const QString& cpf) {
    if (cpf.trimmed().isEmpty()) return {};
    const QString calculado = DigitoCPF(cpf);
    // In the CPF mask the hyphen stands at index 11, so the check digits are characters 12 and 13.
    if (calculado == cpf.mid(12, 2)) return {};
    return QStringLiteral("CPF inválido ! Dígito calculado = ") + calculado;
}

namespace {

// A text filled out to `largura`; a longer one is written whole.

QString texto(const db::Recordset& rs, const char* nome) {
    return rs.text(QString::fromLatin1(nome));
}

QString tipoInscricao(const db::Recordset& rs) {
    const QString tipo = texto(rs, "TipoInscricao");
    // The answers are four characters wide, blank or not, so the number after them keeps its
    // column.
    if (tipo.trimmed().isEmpty()) return QStringLiteral("    ");
    return tipo == QLatin1String("1") ? QStringLiteral("CNPJ")
                                                            : QStringLiteral("CEI ");
}

// An empty value prints as blanks as wide as the column.
QString ouBrancos(const db::Recordset& rs, const char* nome, int largura) {
    // Only an empty value is replaced. A stored one goes out as it is, neither padded nor cut to
    // `largura`.
    const QString v = texto(rs, nome);
    return v.isEmpty() ? QString(largura, QLatin1Char(' ')) : v;
}

QString codigo(const db::Recordset& rs) {
    // Right-aligned in four places, so 7 is written as three blanks and "7".
    return text::padKeep(QString::number(rs.integer(QStringLiteral("Codigo"))), 4, text::Align::Right);
}

} // namespace

QString LinhaResumoEmpresa(const db::Recordset& rs) {
    // The name starts at column 7 (4 + 3), the inscription type at 49 (7 + 40 + 2) and its number
    // at 54 (49 + 4 + 1).
    return codigo(rs) + QStringLiteral("   ") + text::padKeep(texto(rs, "RazaoSocial"), 40) +
           QStringLiteral("  ") + tipoInscricao(rs) + QLatin1Char(' ') +
           ouBrancos(rs, "NumInscricao", 19);
}

QStringList BlocoCompletoEmpresa(const db::Recordset& rs) {
    const QString responsavel = texto(rs, "Responsavel");
    const QString resp1 = text::padKeep(responsavel.left(40), 40);
    // Everything from character 40 on goes to the second line. A name of 50 characters leaves 10
    // here, filled out to 40 so that the phone after it stays in place.
    const QString resp2 = text::padKeep(responsavel.mid(40), 40);
    auto tam = [&](int k) {
        return FormataNumero(rs.integer(QStringLiteral("EOTam%1").arg(k)), QStringLiteral("##"));
    };
    auto desc = [&](int k) {
        return text::padKeep(rs.text(QStringLiteral("EODescricao%1").arg(k)), 15);
    };
    // One line carries two levels, so the calls with (1, 4), (2, 5) and (3, 6) make levels 1 to 3
    // read down the left side and 4 to 6 down the right.
    auto nivel = [&](int a, int b) {
        return QStringLiteral("Nivel %1:    ").arg(a) + tam(a) + QStringLiteral("     ") + desc(a) +
               QStringLiteral("          Nivel %1:    ").arg(b) + tam(b) +
               QStringLiteral("     ") + desc(b);
    };
    QStringList b;
    // "+" binds tighter than "<<", so the pieces joined by "+" form one entry of the list.
    // Splitting a line with "<<" would change the number of lines in the block.
    b << QStringLiteral("DADOS GERAIS") << QString(16, QLatin1Char('-'))
      << QStringLiteral("Codigo      : ") + codigo(rs)
      << QStringLiteral("Razao Social: ") + text::padKeep(texto(rs, "RazaoSocial"), 40)
      << QStringLiteral("Tipo Inscr. : ") + tipoInscricao(rs) +
             QStringLiteral("                    Num.Inscricao: ") +
             ouBrancos(rs, "NumInscricao", 19)
      << QStringLiteral("Ativ.Economica: ") + ouBrancos(rs, "AtividadeEconomica", 7)
      << QStringLiteral("ENDERECO") << QString(8, QLatin1Char('-'))
      << QStringLiteral("Endereco: ") + text::padKeep(texto(rs, "Endereco"), 40) + QLatin1Char(' ') +
             text::padKeep(texto(rs, "Numero"), 10) + QLatin1Char(' ') +
             text::padKeep(texto(rs, "Complemento"), 10)
      << QStringLiteral("Bairro  : ") + text::padKeep(texto(rs, "Bairro"), 30) +
             QStringLiteral("                 CEP: ") + ouBrancos(rs, "CEP", 9)
      << QStringLiteral("Cidade  : ") + text::padKeep(texto(rs, "Municipio"), 30)
      << QStringLiteral("Respons.: ") + resp1 + QStringLiteral("        UF: ") +
             ouBrancos(rs, "Estado", 2)
      << QString(10, QLatin1Char(' ')) + resp2 + QStringLiteral("      Fone: ") +
             text::padKeep(texto(rs, "Fone"), 12)
      << QStringLiteral("CPF Resp: ") + ouBrancos(rs, "CPFResponsavel", 14) +
             QStringLiteral("     Fax: ") + text::padKeep(texto(rs, "Fax"), 12)
      << QStringLiteral("Internet: ") + text::padKeep(texto(rs, "Internet"), 60)
      << QStringLiteral("ESTRUTURA ORGANIZACIONAL") << QString(24, QLatin1Char('-'))
      << QStringLiteral(
             "          Tamanho  Descricao                          Tamanho  Descricao")
      << nivel(1, 4) << nivel(2, 5) << nivel(3, 6) << QString(79, QLatin1Char('-'));
    return b;
}
