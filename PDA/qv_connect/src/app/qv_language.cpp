#include "PDA/qv_connect/src/app/qv_language.h"

#include <map>
#include <string>

#include "ui/string_table.h"

namespace {

QvLanguage gLanguage = QvLanguage::English;

// Dialog, tab and menu texts.
const std::map<std::wstring, std::wstring>& FrenchControlTexts() {
  static const std::map<std::wstring, std::wstring> texts = {
      {L"Info", L"Info"},
      {L"Flights", L"Vols"},
      {L"Declaratiion", L"D\u00e9claration"},
      {L"Airspace", L"Espace a\u00e9rien"},
      {L"Airports", L"A\u00e9rodromes"},
      {L"Firmware", L"Logiciel"},
      {L"Recorder type:", L"Type d'enregistreur :"},
      {L"Logger ID:", L"N\u00b0 enregistreur :"},
      {L"Version:", L"Version :"},
      {L"Download", L"T\u00e9l\u00e9charger"},
      {L"Transfer", L"Transf\u00e9rer"},
      {L"Read", L"Lire"},
      {L"Turnpoints and routes:", L"Points et routes :"},
      {L"Airports:", L"A\u00e9rodromes :"},
      {L"Airspace file:", L"Fichier d'espace a\u00e9rien :"},
      {L"Firmware file:", L"Fichier du logiciel :"},
      {L"Language:", L"Langue :"},
      {L"This funciton is not available for this device", L"Cette fonction n'est pas disponible pour cet appareil"},
      {L"Pilot:", L"Pilote :"},
      {L"Callsign", L"Immatr."},
      {L"Type:", L"Type :"},
      {L"Class:", L"Classe :"},
      {L"CID:", L"CID :"},
      {L"no route seleted...", L"aucune route choisie..."},
      {L"Edit", L"Modifier"},
      {L"New", L"Nouvelle"},
      {L"Select route", L"Choisir une route"},
      {L"Edit route", L"Modifier la route"},
      {L"Select turnpoint", L"Choisir un point"},
      {L"Select", L"Choisir"},
      {L"Cancel", L"Annuler"},
      {L"Delete", L"Supprimer"},
      {L"Change", L"Changer"},
      {L"Insert", L"Ins\u00e9rer"},
      {L"Filter:", L"Filtre :"},
      {L"Folders/Files", L"Dossiers/Fichiers"},
      {L"Save flight tracks in:", L"Enregistrer les vols dans :"},
      {L"Turn point files:", L"Fichier des points :"},
      {L"Turnpoints:", L"Points :"},
      {L"Save changes automatic", L"Enregistrer automatiquement"},
      {L"Logger", L"Enregistreur"},
      {L"Baudrate:", L"Vitesse :"},
      {L"Port:", L"Port :"},
      {L"Timeout:", L"D\u00e9lai :"},
      {L"Other", L"Divers"},
      {L"Confirm finish of long operations", L"Confirmer la fin des op\u00e9rations longues"},
      {L"File", L"Fichier"},
      {L"Options", L"Options"},
      {L"Exit", L"Quitter"},
      {L"Extras", L"Extras"},
      {L"Info...", L"Info..."},
  };
  return texts;
}

}  // namespace

void SetQvLanguage(QvLanguage language) { gLanguage = language; }
QvLanguage GetQvLanguage() { return gLanguage; }

LPCTSTR QvText(LPCTSTR english) {
  if (gLanguage != QvLanguage::French || english == nullptr) return english;
  const auto& texts = FrenchControlTexts();
  auto it = texts.find(english);
  return it == texts.end() ? english : it->second.c_str();
}

void RegisterLanguageStrings() {
  if (gLanguage != QvLanguage::French) return;
  platform::ui::RegisterStrings({
      {32787, L"Recherche de l'enregistreur..."},
      {32788, L"Date"},
      {32789, L"Pilote"},
      {32790, L"D\u00e9part"},
      {32791, L"Arriv\u00e9e"},
      {32794, L"Op\u00e9ration r\u00e9ussie"},
      {32795, L"Aucun enregistreur trouv\u00e9"},
      {32796, L"Impossible d'ouvrir le port s\u00e9rie"},
      {32797, L"Erreur de lecture des donn\u00e9es de l'appareil"},
      {32798, L"Erreur d'\u00e9criture vers l'appareil"},
      {32799, L"L'op\u00e9ration a \u00e9t\u00e9 annul\u00e9e par l'utilisateur"},
      {32800, L"L'enregistreur connect\u00e9 a chang\u00e9."},
      {32801, L"Les param\u00e8tres utilis\u00e9s ne sont pas valables."},
      {32802, L"Le protocole contient des commandes non valables."},
      {32803, L"Erreur de somme de contr\u00f4le pendant le transfert."},
      {32804, L"Op\u00e9ration annul\u00e9e : aucun appareil trouv\u00e9 (d\u00e9lai d\u00e9pass\u00e9)."},
      {32805, L"Une erreur inconnue est survenue."},
      {32806, L"La validation a \u00e9chou\u00e9."},
      {32807, L"La validation a \u00e9chou\u00e9 : le fichier n'est pas valable."},
      {32808, L"La validation a \u00e9chou\u00e9 : erreur de somme de contr\u00f4le."},
      {32809, L"Le vol %s a \u00e9t\u00e9 enregistr\u00e9 dans %s."},
      {32810, L"Aucun vol trouv\u00e9 dans l'enregistreur."},
      {32811, L"Erreur d'\u00e9criture. V\u00e9rifiez la place libre et le dossier de destination de l'appareil."},
      {32812, L"Le dossier %s n'existe pas. Veuillez choisir un dossier valable."},
      {32813, L"Lecture des vols..."},
      {32814, L"Lecture du vol %d..."},
      {32815, L"La d\u00e9claration a \u00e9t\u00e9 transf\u00e9r\u00e9e au PDA."},
      {32816, L"La d\u00e9claration a \u00e9t\u00e9 transf\u00e9r\u00e9e \u00e0 l'enregistreur."},
      {32817, L"Lecture de la d\u00e9claration..."},
      {32818, L"\u00c9criture de la d\u00e9claration ..."},
      {32819, L"Les vols %s sont enregistr\u00e9s dans %s."},
      {65008, L"Choisir un dossier"},
      {65009, L"Choisir un fichier"},
      {65010, L"Longueur"},
      {65011, L"Nom"},
      {65012, L"Points"},
      {65015, L"&Annuler"},
      {65016, L"Type"},
      {65017, L"Cap"},
      {65018, L"Supprimer le point %s ?"},
      {65019, L"Point de virage"},
      {65020, L"Point de contr\u00f4le"},
      {65021, L"D\u00e9part"},
      {65022, L"Arriv\u00e9e"},
      {65023, L"D\u00e9collage"},
      {65024, L"Atterrissage"},
      {65056, L"La base des points a \u00e9t\u00e9 modifi\u00e9e. Enregistrer les modifications ?"},
      {65057, L"Le fichier %s existe d\u00e9j\u00e0. Le remplacer ?"},
      {65058, L"Supprimer la route %s ?"},
      {65059, L"Cette fonction n'est pas disponible pour cet appareil"},
      {65060, L"Impossible de charger le fichier %s"},
      {65070, L"Impossible d'enregistrer les points dans %s."},
      {65071, L"Le fichier de points %s n'a pas pu \u00eatre lu en entier. Aucun point ni aucune route n'en a "
              L"\u00e9t\u00e9 charg\u00e9, et il ne sera pas remplac\u00e9."},
      {65072, L"Le fichier de points %s n'a pas \u00e9t\u00e9 lu en entier et n'est pas remplac\u00e9. Les points et "
              L"les routes ont \u00e9t\u00e9 enregistr\u00e9s dans %s."},
      {65073, L"Aucun point \u00e0 transf\u00e9rer. L'enregistreur garde les siens."},
      {65061, L"Cet appareil n'accepte que %d points, votre fichier en contient %d. Les points en trop sont ignor\u00e9s."},
      {65062, L"Cet appareil n'accepte que %d routes, votre fichier en contient %d. Les routes en trop sont ignor\u00e9es."},
      {65063, L"Copie de %s"},
      {65064, L"Copie de %s vers le PDA..."},
      {65075, L"Cet enregistreur accepte une route d\u00e9clar\u00e9e de %d \u00e0 %d points, mais la route en a %d. "
              L"La d\u00e9claration n'a pas \u00e9t\u00e9 envoy\u00e9e."},
  });
}
