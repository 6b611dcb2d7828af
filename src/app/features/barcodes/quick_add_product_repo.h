#pragma once
// The one request that makes a product for a scanned code no product has:
// POST "/store/product/quick-add" with the name, the price as typed, the
// category when one was chosen and whether it sells by weight, under an
// "Idempotency-Key" the caller keeps across retries of the same form. A
// refusal becomes a QuickAddError whose message is already worded for the
// cashier and says which field it belongs to.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;
struct TransportError;

class QuickAddError : public std::exception {
 public:
  // `answered`: the back end said no. Without an answer (no connection, a
  // gateway that gave up) the product may have been made all the same.
  QuickAddError(QString message, std::optional<QString> field, bool answered = true);
  const QString& message() const { return message_; }
  bool answered() const { return answered_; }
  // "name", "price" or "category"; none for the form as a whole.
  const std::optional<QString>& field() const { return field_; }
  const char* what() const noexcept override { return utf8_.constData(); }

 private:
  QString message_;
  std::optional<QString> field_;
  bool answered_ = true;
  QByteArray utf8_;
};

struct QuickAddOutcome {
  // Another device made a product for this code first; `product` is that one.
  bool alreadyRegistered = false;
  nlohmann::ordered_json product;
};

struct QuickAddRequest {
  QString barcode;
  bool byWeight = false;
  std::optional<QString> categoryId;
  QString nameAr;
  QString priceText;

  // The request's body: "barcode", the trimmed "name_ar" and "price" (as
  // text), "category_id" only when one is chosen, "sell_by".
  nlohmann::ordered_json body() const;
};

class QuickAddProductRepo {
 public:
  // `http` outlives the repository.
  explicit QuickAddProductRepo(HttpHelper& http) : http_(http) {}

  // The created product, or the one another device made first. Throws
  // QuickAddError for a refusal or an answer without a product.
  QCoro::Task<QuickAddOutcome> quickAdd(QuickAddRequest request, QString idempotencyKey);

  // The cashier's message for a failed request, and its field.
  static QuickAddError errorOf(const TransportError& error);

 private:
  HttpHelper& http_;
};

}  // namespace vel
