import quorgui
if __name__ == "__main__":
    quorgui.main()
