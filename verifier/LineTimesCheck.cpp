// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/LineTimesCheck.h"

#include "story/LineTimes.h"
#include "verifier/Findings.h"
#include "verifier/PageText.h"

namespace {

// Explains to the author why a reserved line of line times is ignored. The line is parsed by
// ParseLineTimes, and only a malformed result goes further: its fault is put into French and added
// to the report as one warning. The helpers quote the author's own bytes and number the lines.
std::string Quoted(const std::string& bytes) {
  return "« " + PageText::Shown(bytes) + " »";
}

// Ranks count from 0, authors from 1: rank 0 gives "la ligne 1".
std::string LineNumber(size_t rank) {
  return "la ligne " + std::to_string(rank + 1);
}

// Why the line times are not read, in the author's terms.
std::string Reason(const LineTimes& times) {
  using Fault = LineTimes::Fault;
  const size_t k = times.faultAt;
  switch (times.fault) {
    case Fault::Blank:
      return "elle contient un blanc, qui n'y est pas permis, même en fin de ligne";
    case Fault::Empty:
      return "aucun temps après « lignes= »";
    case Fault::MissingTime:
      return (k == 0 ? "elle commence par « ; » : le temps de "
                     : "deux « ; » de suite : le temps de ") +
             LineNumber(k) + " manque";
    case Fault::TrailingSeparator:
      return "un « ; » termine la ligne, retirez-le";
    // Only the first comma is replaced, so "2,4" is quoted with the suggestion "2.4".
    case Fault::DecimalComma: {
      std::string pointed = times.written[k];
      pointed[pointed.find(',')] = '.';
      return Quoted(times.written[k]) + " : écrivez les secondes avec un point, pas une virgule (" +
             pointed + ")";
    }
    case Fault::NotANumber:
      return Quoted(times.written[k]) +
             " n'est pas un nombre de secondes : des chiffres, suivis si besoin d'un point et de "
             "chiffres (2.4)";
    case Fault::TooMany:
      return "plus de trois temps, une page n'a que trois lignes de texte";
    case Fault::Decreasing:
      return "la fin de " + LineNumber(k) + " (" + times.written[k] + ") vient avant celle de " +
             LineNumber(k - 1) + " (" + times.written[k - 1] +
             "), chaque temps doit être au moins égal au précédent";
    case Fault::None:
      break;
  }
  return {};
}

}  // namespace

void CheckLineTimes(FileReport& report, size_t index, int32_t page, const std::string& bytes) {
  const LineTimes times = ParseLineTimes(bytes);
  if (times.form != LineTimes::Form::Malformed) return;
  report.Warning(index, finding::kLineTimesMalformed,
                 "page " + std::to_string(page) + " : ligne réservée " + Quoted(bytes) +
                     " mal écrite : " + Reason(times) +
                     " ; Korinda l'ignore et ne montre pas quelle ligne la narration lit");
}
