#pragma once
// State holders ("cubits"): a QObject that owns one immutable value-type state,
// replaces it whole and tells its listeners only when the new state differs.
// One process-wide observer sees every holder's creation, change, error and close.
#include <QObject>
#include <QString>
#include <utility>

namespace vel {

class CubitBase;

class CubitObserver {
 public:
  virtual ~CubitObserver() = default;
  virtual void onCreate(CubitBase* cubit) {}
  virtual void onChange(CubitBase* cubit) {}
  virtual void onError(CubitBase* cubit, const QString& error) {}
  virtual void onClose(CubitBase* cubit) {}
};

class CubitBase : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool closed READ isClosed NOTIFY closedChanged)

 public:
  ~CubitBase() override;

  // The observer is not owned; pass nullptr to remove it.
  static void setObserver(CubitObserver* observer);
  static CubitObserver* observer();

  bool isClosed() const { return closed_; }
  // After close() the holder ignores new states; closing twice is harmless.
  Q_INVOKABLE void close();
  // Reports an error to the observer without changing the state.
  void addError(const QString& error);

 signals:
  void stateChanged();
  void closedChanged();

 protected:
  explicit CubitBase(QObject* parent);
  void reportChange();

 private:
  void reportCreate();
  bool closed_ = false;
  bool createReported_ = false;
};

template <class State>
class Cubit : public CubitBase {
 public:
  const State& state() const { return state_; }

 protected:
  explicit Cubit(State initial, QObject* parent = nullptr) : CubitBase(parent), state_(std::move(initial)) {}

  // Returns true when the state changed and listeners were told.
  bool emitState(State next) {
    if (isClosed() || next == state_) return false;
    state_ = std::move(next);
    reportChange();
    emit stateChanged();
    return true;
  }

 private:
  State state_;
};

}  // namespace vel
