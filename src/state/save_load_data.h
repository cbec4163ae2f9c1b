// SaveLoadData: the checked key-value store every profile value goes through.
// A checked value is written twice: in the clear under its key, and enciphered
// (a Vigenère substitution over a 67-character alphabet) under the key + "mh". A
// checked load returns the clear value only when the companion deciphers to
// exactly it, so hand edits, copies to another device and lost companions read as
// "never saved".
//
// Texts are UTF-8 in and out; the cipher works on UTF-16 code units (as the saved
// format was defined), so a character outside the alphabet — any non-ASCII one
// included — is dropped when enciphering and such a value never passes the check.
//
// The cipher key: at start-up LoadDataSave replaces it with the device key (the
// first five characters of the device identifier, see DeviceKey). Before that the
// default key comes from content/config.json ("saveKeyDefault"): a key built into
// the program would be the same on every copy of the game.
#pragma once
#include <string>
#include <vector>

class SaveLoadData {
 public:
  // The cipher key in use. Empty until the first use reads the configured default.
  static inline std::string khoaBiMat;
  // The 67-character alphabet: digits, lowercase, uppercase, then ; - . , /
  static const std::vector<std::string> banKyTu;

  static void SaveData(const std::string& key, const std::string& value, bool check);
  static std::string LoadData(const std::string& key, bool check);
  static void DeleteVar(const std::string& key);
  static void DeleteAllVar();

  static std::string MaHoaVigenere(const std::string& text, const std::string& key);
  static std::string GiaiMaVigenere(const std::string& text, const std::string& key);
  // The key's shift list stretched to the text's length (in UTF-16 code units).
  static std::vector<int> ViTriPhanTuKhoa(const std::string& text, const std::string& key);

  // The device key made from a device identifier: its first five characters; a
  // shorter identifier is repeated to five characters, an empty one is "00000".
  static std::string DeviceKey(const std::string& deviceId);
  // Reads "saveKeyDefault" from the configuration. A value that is not six
  // characters of lowercase letters with exactly one digit is refused with a
  // message naming the file and the field.
  static bool LoadDefaultKey(std::string& key, std::string& error);
  // The key in use, reading the configured default on first use.
  static const std::string& CurrentKey();

  // Forgets the key in use (the next use reads the configured default again).
  static void ResetForTests() { khoaBiMat.clear(); }

  // Index of a UTF-16 code unit in the alphabet, -1 when it is not in it.
  static int AlphabetIndex(char16_t unit);
};
