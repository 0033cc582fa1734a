graph [
  directed 0
  name "int"
  node [
    id 0
    p 7
  ]
  node [
    id 1
    p -2147483648
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p 2147483647
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
